// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Debian's source package (debian/) against what the release itself says:
// its version, its copyright file and its binary package's summary follow
// the project's, and its Build-Depends what tools/setup installs. The
// package's own build, lintian and autopkgtest run through
// tools/debian-build and tools/test-in --debian.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"
#include "paths.h"
#include "proc.h"

namespace fs = std::filesystem;

namespace {

const fs::path debian = paths::source / "debian";

std::string trimmed(const std::string& text)
{
    auto end = text.find_last_not_of(" \n");
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// One field of the newest entry of a changelog.
std::string changelogField(const fs::path& changelog, const std::string& name)
{
    RunResult parsed = run({"dpkg-parsechangelog", "-l", changelog.string(), "-S", name});
    EXPECT_EQ(parsed.status, 0) << "dpkg-parsechangelog -l " << changelog << ": " << parsed.err;
    return trimmed(parsed.out);
}

// One field of a paragraph of debian/control, its continuation lines
// joined as dpkg-deb prints them ("" when the paragraph has none).
std::string paragraphField(const std::string& paragraph, const std::string& name)
{
    std::string text = "\n" + paragraph;
    std::string key = "\n" + name + ":";
    auto at = text.find(key);
    if (at == std::string::npos)
        return "";
    at += key.size();
    std::string value;
    while (at < text.size()) {
        auto end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        value += text.substr(at, end - at) + "\n";
        at = end + 1;
        if (at >= text.size() || text[at] != ' ')
            break;
    }
    auto first = value.find_first_not_of(' ');
    return trimmed(first == std::string::npos ? "" : value.substr(first));
}

// A field of the binary package quorvel, as dpkg-gencontrol gives it: its
// own paragraph's, or else the source paragraph's.
std::string controlField(const std::string& name)
{
    std::string text = readFile((debian / "control").string());
    auto at = text.find("\nPackage: quorvel\n");
    EXPECT_NE(at, std::string::npos) << "debian/control has no binary package quorvel";
    if (at == std::string::npos)
        return "";
    std::string binary = paragraphField(text.substr(at + 1), name);
    return binary.empty() ? paragraphField(text.substr(0, at), name) : binary;
}

// A relationship field as dpkg-gencontrol writes it: one line, the
// trailing comma of debian/control's one-package-a-line style gone.
std::string oneLine(const std::string& value)
{
    std::string line;
    for (char c : value)
        if (c != '\n')
            line += c;
    while (!line.empty() && (line.front() == ' '))
        line.erase(0, 1);
    while (!line.empty() && (line.back() == ',' || line.back() == ' '))
        line.pop_back();
    std::string joined;
    for (size_t i = 0; i < line.size(); ++i)
        if (!(line[i] == ' ' && i > 0 && (line[i - 1] == ' ')))
            joined += line[i];
    return joined;
}

// What the installed man page's NAME line says the program is, after
// "quorvel - ", as lexgrog reads it.
std::string manPageSummary()
{
    fs::path page = paths::usrRoot / "usr/share/man/man6/quorvel.6.gz";
    RunResult name = run({"lexgrog", page.string()});
    EXPECT_EQ(name.status, 0) << "lexgrog " << page << ": " << name.err;
    const std::string lead = "\"quorvel - ";
    auto at = name.out.find(lead);
    if (at == std::string::npos)
        return "(no NAME line in " + name.out + ")";
    at += lead.size();
    return name.out.substr(at, name.out.find('"', at) - at);
}

} // namespace

TEST(DebianSource, VersionIsTheReleasesWithADebianRevision)
{
    std::string version = changelogField(debian / "changelog", "Version");
    EXPECT_EQ(version.rfind(paths::version + "-", 0), 0u)
        << "debian/changelog is at " << version << ", the release at " << paths::version;
    EXPECT_EQ(version.find(':'), std::string::npos) << version << " has an epoch";
    EXPECT_EQ(changelogField(debian / "changelog", "Source"), "quorvel");
    EXPECT_EQ(changelogField(debian / "changelog", "Maintainer"),
              changelogField(paths::source / "packaging/changelog", "Maintainer"))
        << "debian/changelog's maintainer against the release's changelog";
    EXPECT_EQ(trimmed(readFile((debian / "source/format").string())), "3.0 (quilt)");
}

TEST(DebianSource, CopyrightIsTheOneTheInstallWrites)
{
    // debian/copyright is what packaging/copyright.in gives with the
    // licences' texts: the file the install and the package ship.
    std::string installed = readFile((paths::build / "packaging/copyright").string());
    ASSERT_FALSE(installed.empty()) << "the build wrote no packaging/copyright";
    EXPECT_EQ(readFile((debian / "copyright").string()), installed) << fileDifference(
        (debian / "copyright").string(), (paths::build / "packaging/copyright").string());
}

TEST(DebianSource, BinaryPackageDescribesTheGameAsTheReleaseDoes)
{
    // debian/control is the one place of the package's fields; its summary
    // is the program's own, as the man page names it.
    std::string description = controlField("Description");
    EXPECT_EQ(description.substr(0, description.find('\n')), manPageSummary())
        << "the Description's first line against the man page's NAME line";
    EXPECT_NE(description.find("\n "), std::string::npos) << "no long description";
    EXPECT_EQ(controlField("Section"), "games");
    // Priority optional and Rules-Requires-Root no are dpkg's defaults in
    // unstable, left unwritten (the backports write them).
    EXPECT_EQ(controlField("Priority"), "");
    EXPECT_EQ(controlField("Rules-Requires-Root"), "");
    EXPECT_EQ(controlField("Architecture"), "any");
    EXPECT_EQ(oneLine(controlField("Suggests")), "zenity | kdialog");
    // The font, and the libraries dpkg-shlibdeps finds.
    std::string depends = controlField("Depends");
    for (const char* needed : {"fonts-pc", "${shlibs:Depends}", "${misc:Depends}"})
        EXPECT_NE(depends.find(needed), std::string::npos)
            << "Depends: " << depends << " lacks " << needed;
    // The launcher measures the screen with x11-utils, and without it plays
    // in a 320x240 window: a recommendation.
    EXPECT_EQ(depends.find("x11-utils"), std::string::npos) << "Depends: " << depends;
    std::string recommends = oneLine(controlField("Recommends"));
    EXPECT_EQ(recommends.rfind("x11-utils, ", 0), 0u) << "Recommends: " << recommends;
}

TEST(DebianSource, BuildDependsNameWhatTheSetupInstalls)
{
    // tools/packages.txt is what building and testing need on a developer's
    // machine; a builder needs the same, but for what it has anyway, what
    // only a checkout or a second pass of tools/test uses, and the checkers
    // of upstream's CI, whose tests the Debian build leaves out: none of
    // those is a Build-Depends. A line "a | b" is met by any of its names.
    const std::map<std::string, std::string> notForBuilders = {
        {"build-essential", "every builder's own"},
        {"dpkg-dev", "every builder's own"},
        {"pkg-config", "pkgconf provides it"},
        {"git", "the checks of a git checkout"},
        {"libsdl1.2-compat", "tools/test's second SDL 1.2, where a release has one"},
        {"lintian", "upstream's check, a label debian/rules leaves out"},
        {"reuse", "upstream's check, a label debian/rules leaves out"},
        {"clang-format-14", "the house style's check (label lint), which debian/rules leaves out"},
        {"shellcheck", "the house style's check (label lint), which debian/rules leaves out"},
    };
    std::string text = readFile((debian / "control").string());
    std::string source = text.substr(0, text.find("\nPackage: "));
    std::string buildDepends = " " + oneLine(paragraphField(source, "Build-Depends")) + ",";
    auto named = [&](const std::string& name) {
        return buildDepends.find(" " + name + ",") != std::string::npos ||
               buildDepends.find(" " + name + " ") != std::string::npos;
    };
    for (const auto& line : splitLines(readFile((paths::source / "tools/packages.txt").string()))) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> names;
        std::istringstream in(line);
        for (std::string word; in >> word;)
            if (word != "|")
                names.push_back(word);
        bool met = false;
        for (const auto& name : names)
            met = met || named(name) || notForBuilders.count(name) > 0;
        EXPECT_TRUE(met) << "tools/packages.txt's " << line
                         << " is not in debian/control's Build-Depends";
    }
    for (const auto& [name, why] : notForBuilders)
        EXPECT_FALSE(named(name)) << name << " (" << why
                                  << ") is in debian/control's Build-Depends: " << buildDepends;
}
