// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The .deb that CPack built (the package_deb fixture): its name, control
// fields and contents, and what it holds once unpacked.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "paths.h"
#include "proc.h"

namespace fs = std::filesystem;

namespace {

const char* const systemFont = "/usr/share/fonts/pc/Px_IBM_VGA8.ttf";
const char* const fontInPackage = "/usr/share/games/quorvel/img/hyperfont.ttf";

std::string trim(const std::string& text)
{
    auto begin = text.find_first_not_of(" \t\n");
    auto end = text.find_last_not_of(" \t\n");
    return begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
}

std::string architecture()
{
    return trim(run({"dpkg", "--print-architecture"}).out);
}

fs::path debFile()
{
    return paths::debDir / ("quorvel_" + paths::version + "_" + architecture() + ".deb");
}

std::string field(const std::string& name)
{
    return trim(run({"dpkg-deb", "-f", debFile().string(), name}).out);
}

// One line of `dpkg-deb -c`.
struct Entry {
    std::string mode;
    std::string owner;
    std::string path;  // "/usr/..."
    std::string target;  // of a link
};

std::vector<Entry> contents()
{
    std::vector<Entry> entries;
    for (const auto& line : splitLines(run({"dpkg-deb", "-c", debFile().string()}).out)) {
        std::istringstream in(line);
        Entry e;
        std::string size, date, time, arrow;
        in >> e.mode >> e.owner >> size >> date >> time >> e.path >> arrow >> e.target;
        if (e.path.rfind("./", 0) == 0)
            e.path = e.path.substr(1);
        if (e.path.size() > 1 && e.path.back() == '/')
            e.path.pop_back();
        entries.push_back(e);
    }
    return entries;
}

// Depends, split at commas: each group lists alternatives with "|".
std::vector<std::string> dependencyGroups()
{
    std::vector<std::string> groups;
    std::istringstream in(field("Depends"));
    for (std::string group; std::getline(in, group, ',');)
        groups.push_back(trim(group));
    return groups;
}

std::string packageName(const std::string& alternative)
{
    return trim(alternative.substr(0, alternative.find('(')));
}

// Every installed path of the /usr install below its DESTDIR, as "/usr/...".
std::set<std::string> installedPaths()
{
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(paths::usrRoot))
        found.insert("/" + fs::relative(entry.path(), paths::usrRoot).string());
    return found;
}

class DebPackage : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        unpacked = new fs::path(makeTempDir());
        run({"dpkg-deb", "-x", debFile().string(), unpacked->string()});
        run({"dpkg-deb", "-e", debFile().string(), (*unpacked / "DEBIAN").string()});
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(*unpacked);
        delete unpacked;
    }
    static fs::path* unpacked;
};

fs::path* DebPackage::unpacked = nullptr;

}  // namespace

TEST_F(DebPackage, IsNamedAfterPackageVersionAndArchitecture)
{
    std::vector<std::string> debs;
    for (const auto& entry : fs::directory_iterator(paths::debDir))
        if (entry.path().extension() == ".deb")
            debs.push_back(entry.path().filename().string());
    EXPECT_EQ(debs, std::vector<std::string>{debFile().filename().string()});
    EXPECT_EQ(architecture(), "amd64") << "the .deb is made for amd64 machines";
}

TEST_F(DebPackage, ControlFieldsDescribeADebianGame)
{
    const std::map<std::string, std::string> expected = {
        {"Package", "quorvel"},
        {"Version", paths::version},
        {"Architecture", architecture()},
        {"Section", "games"},
        {"Priority", "optional"},
        {"Maintainer", "Quorvel Developers <dev@quorvel.invalid>"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(field(name), value) << name;
    std::string description = field("Description");
    EXPECT_EQ(description.rfind("two-paddle ball game", 0), 0u) << description;
    EXPECT_NE(description.find("\n "), std::string::npos) << "no long description";
}

TEST_F(DebPackage, DependsOnTheLibrariesTheProgramLinksAndOnFontsPc)
{
    std::set<std::string> names;
    for (const auto& group : dependencyGroups())
        names.insert(packageName(group.substr(0, group.find('|'))));
    // Found by dpkg-shlibdeps from the program's own libraries.
    for (const char* library : {"libc6", "libstdc++6", "libsdl1.2debian", "libsdl-image1.2",
                                "libsdl-ttf2.0-0", "libsdl-mixer1.2"})
        EXPECT_TRUE(names.count(library)) << library << " missing from " << field("Depends");
    EXPECT_TRUE(names.count("fonts-pc")) << field("Depends");
}

TEST_F(DebPackage, EveryDependencyIsMetOnThisMachine)
{
    // The machine that runs the tests has the game's libraries, so each group
    // must be met here: a misspelt name or a version from elsewhere shows.
    for (const auto& group : dependencyGroups()) {
        bool met = false;
        std::istringstream in(group);
        for (std::string alternative; !met && std::getline(in, alternative, '|');) {
            std::string name = packageName(alternative);
            RunResult state = run({"dpkg-query", "-W", "-f=${Status}\\n${Version}", name});
            auto lines = splitLines(state.out);
            if (state.status != 0 || lines.size() != 2 || lines[0] != "install ok installed")
                continue;
            auto open = alternative.find('(');
            if (open == std::string::npos) {
                met = true;
                continue;
            }
            std::istringstream relation(
                alternative.substr(open + 1, alternative.find(')') - open - 1));
            std::string op, version;
            relation >> op >> version;
            met = run({"dpkg", "--compare-versions", lines[1], op, version}).status == 0;
        }
        EXPECT_TRUE(met) << group;
    }
}

TEST_F(DebPackage, ContentsAreTheUsrInstallOwnedByRoot)
{
    std::set<std::string> listed;
    for (const auto& e : contents()) {
        SCOPED_TRACE(e.path);
        EXPECT_EQ(e.owner, "root/root");
        EXPECT_TRUE(e.path == "/usr" || e.path.rfind("/usr/", 0) == 0);
        EXPECT_EQ(e.path.find("_CPack_Packages"), std::string::npos);
        char kind = e.mode.empty() ? '?' : e.mode[0];
        if (kind == 'd')
            EXPECT_EQ(e.mode, "drwxr-xr-x");
        else if (kind == '-')
            EXPECT_TRUE(e.mode == "-rw-r--r--" || e.mode == "-rwxr-xr-x") << e.mode;
        else
            EXPECT_EQ(e.path, fontInPackage) << "only the font is a link";
        listed.insert(e.path);
    }
    listed.erase("/usr");
    std::set<std::string> installed = installedPaths();
    installed.erase("/usr");
    EXPECT_EQ(listed, installed);
}

TEST_F(DebPackage, ScoreFontIsALinkToFontsPcsFile)
{
    std::string target;
    for (const auto& e : contents())
        if (e.path == fontInPackage)
            target = e.target;
    ASSERT_FALSE(target.empty()) << "the font is not a link";
    EXPECT_NE(target[0], '/') << "links inside /usr are relative";
    fs::path resolved = (fs::path(fontInPackage).parent_path() / target).lexically_normal();
    EXPECT_EQ(resolved, systemFont);
    // The file fonts-pc ships there is the font the game is tested with.
    EXPECT_EQ(trim(run({"dpkg", "-S", systemFont}).out), std::string("fonts-pc: ") + systemFont);
    EXPECT_TRUE(readFile(systemFont) == readFile(paths::source / "img/hyperfont.ttf"));
}

TEST_F(DebPackage, UnpackedFilesAreTheUsrInstallsWithTheProgramStripped)
{
    for (const auto& entry : fs::recursive_directory_iterator(paths::usrRoot)) {
        if (!entry.is_regular_file())
            continue;
        std::string path = "/" + fs::relative(entry.path(), paths::usrRoot).string();
        if (path == fontInPackage)
            continue;
        fs::path ours = *unpacked / fs::path(path).relative_path();
        SCOPED_TRACE(path);
        if (path == "/usr/lib/games/quorvel/quorvel") {
            EXPECT_NE(run({"file", "-b", ours.string()}).out.find(", stripped"),
                      std::string::npos);
            continue;
        }
        // The same bytes: the desktop entry and the man page name /usr, not
        // the folder CPack staged the package in.
        EXPECT_TRUE(readFile(ours) == readFile(entry.path()));
    }
}

TEST_F(DebPackage, Md5sumsMatchTheUnpackedFiles)
{
    fs::path sums = *unpacked / "DEBIAN/md5sums";
    ASSERT_TRUE(fs::exists(sums));
    RunResult check = run({"md5sum", "--check", "--strict", "--quiet", sums.string()},
                          {{}, unpacked->string()});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    // Every regular file is summed.
    size_t files = 0;
    for (const auto& e : contents())
        files += !e.mode.empty() && e.mode[0] == '-';
    EXPECT_EQ(splitLines(readFile(sums)).size(), files);
}
