// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The .deb that CPack built (the package_deb fixture): its name, control
// fields and contents, and what it holds once unpacked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"
#include "paths.h"
#include "proc.h"
#include "suite_setup.h"

namespace fs = std::filesystem;

namespace {

const char* const systemFont = "/usr/share/fonts/pc/Px_IBM_VGA8.ttf";
const char* const fontInPackage = "/usr/share/games/quorvel/img/hyperfont.ttf";
// The font's own notice: the package has no font of its own, and its
// copyright file holds the font's licence.
const char* const fontNotice = "/usr/share/games/quorvel/img/LICENSE.font";
// What only the package holds, beside the /usr install.
const std::set<std::string> debOnly = {"/usr/share/lintian", "/usr/share/lintian/overrides",
                                       "/usr/share/lintian/overrides/quorvel"};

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
    std::string path;   // "/usr/..."
    std::string target; // of a link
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
        shared.run([] {
            unpacked = new fs::path(makeTempDir());
            RunResult files = run({"dpkg-deb", "-x", debFile().string(), unpacked->string()});
            ASSERT_EQ(files.status, 0) << "unpacking the .deb:\n" << files.err;
            RunResult control =
                run({"dpkg-deb", "-e", debFile().string(), (*unpacked / "DEBIAN").string()});
            ASSERT_EQ(control.status, 0) << "unpacking the .deb's control files:\n" << control.err;
        });
    }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(shared.check()); }
    static SuiteSetUp shared;
    static void TearDownTestSuite()
    {
        fs::remove_all(*unpacked);
        delete unpacked;
    }
    static fs::path* unpacked;
};

fs::path* DebPackage::unpacked = nullptr;
SuiteSetUp DebPackage::shared;

} // namespace

TEST_F(DebPackage, IsNamedAfterPackageVersionAndArchitecture)
{
    std::vector<std::string> debs;
    for (const auto& entry : fs::directory_iterator(paths::debDir))
        if (entry.path().extension() == ".deb")
            debs.push_back(entry.path().filename().string());
    EXPECT_EQ(debs, std::vector<std::string>{debFile().filename().string()})
        << "dpkg names this machine's architecture " << architecture();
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
    // The launcher's window scale (xprop, xdpyinfo) and its dialog
    // (xmessage) are recommended: without them the game plays unscaled.
    EXPECT_FALSE(names.count("x11-utils")) << field("Depends");
    EXPECT_EQ(field("Suggests"), "zenity | kdialog");
}

TEST_F(DebPackage, RecommendsTheScalingSdl12WhereTheLinkedOneCannotScale)
{
    // The SDL 1.2 the program links, as dpkg-shlibdeps saw it: classic SDL
    // 1.2.15 has no window scaling, sdl12-compat names its setting.
    RunOptions plain;
    plain.env["LD_LIBRARY_PATH"] = "";
    std::string ldd =
        run({"ldd", (paths::usrRoot / "usr/lib/games/quorvel/quorvel").string()}, plain).out;
    auto at = ldd.find("libSDL-1.2.so.0 => ");
    ASSERT_NE(at, std::string::npos) << "ldd names no libSDL-1.2.so.0:\n" << ldd;
    std::string path = ldd.substr(at + 19, ldd.find(' ', at + 19) - at - 19);
    bool scales = readFile(path).find("SDL12COMPAT_WINDOW_SCALING") != std::string::npos;
    EXPECT_EQ(field("Recommends"), scales ? "x11-utils" : "x11-utils, libsdl1.2-compat")
        << "the linked SDL 1.2 " << path << (scales ? " scales" : " cannot scale");
}

TEST_F(DebPackage, EveryDependencyIsMetOnThisMachine)
{
    // The machine that runs the tests has the game's libraries, so each group
    // must be met here: a misspelt name or a version from elsewhere shows.
    // Each is asked for the package's own architecture, so a second one that
    // dpkg knows of (i386 beside amd64) does not answer as well; a package of
    // architecture "all" answers to any.
    const std::string arch = field("Architecture");
    for (const auto& group : dependencyGroups()) {
        bool met = false;
        std::istringstream in(group);
        for (std::string alternative; !met && std::getline(in, alternative, '|');) {
            std::string name = packageName(alternative);
            std::vector<std::string> lines;
            for (const std::string& which : {arch, std::string("all")}) {
                RunResult state =
                    run({"dpkg-query", "-W", "-f=${Status}\\n${Version}", name + ":" + which});
                if (state.status == 0) {
                    lines = splitLines(state.out);
                    break;
                }
            }
            if (lines.size() != 2 || lines[0] != "install ok installed")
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
        EXPECT_EQ(e.owner, "root/root") << "the owner of " << e.path;
        EXPECT_TRUE(e.path == "/usr" || e.path.rfind("/usr/", 0) == 0)
            << e.path << " lies outside /usr";
        EXPECT_EQ(e.path.find("_CPack_Packages"), std::string::npos)
            << e.path << " names CPack's staging folder";
        char kind = e.mode.empty() ? '?' : e.mode[0];
        if (kind == 'd')
            EXPECT_EQ(e.mode, "drwxr-xr-x") << "the mode of the folder " << e.path;
        else if (kind == '-')
            EXPECT_TRUE(e.mode == "-rw-r--r--" || e.mode == "-rwxr-xr-x")
                << "the mode of " << e.path << " is " << e.mode;
        else
            EXPECT_EQ(e.path, fontInPackage) << "only the font is a link; this one is " << e.mode;
        listed.insert(e.path);
    }
    listed.erase("/usr");
    std::set<std::string> installed = installedPaths();
    installed.erase("/usr");
    EXPECT_TRUE(installed.erase(fontNotice)) << "the /usr install has no " << fontNotice;
    installed.insert(debOnly.begin(), debOnly.end());
    EXPECT_EQ(listed, installed) << "the package's paths against the /usr install's, less the "
                                    "font's notice, with the lintian overrides";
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
    EXPECT_EQ(resolved, systemFont) << "where the link " << target << " leads";
    // The file fonts-pc ships there is the font the game is tested with.
    EXPECT_EQ(trim(run({"dpkg", "-S", systemFont}).out), std::string("fonts-pc: ") + systemFont)
        << "the package dpkg -S names for the font";
    EXPECT_EQ(fileDifference(systemFont, paths::source / "img/hyperfont.ttf"), "")
        << "fonts-pc's font against the repository's";
}

TEST_F(DebPackage, UnpackedFilesAreTheUsrInstallsWithTheProgramStripped)
{
    for (const auto& entry : fs::recursive_directory_iterator(paths::usrRoot)) {
        if (!entry.is_regular_file())
            continue;
        std::string path = "/" + fs::relative(entry.path(), paths::usrRoot).string();
        if (path == fontInPackage || path == fontNotice)
            continue;
        fs::path ours = *unpacked / fs::path(path).relative_path();
        SCOPED_TRACE(path);
        if (path == "/usr/lib/games/quorvel/quorvel") {
            std::string kind = run({"file", "-b", ours.string()}).out;
            EXPECT_NE(kind.find(", stripped"), std::string::npos) << "file -b says: " << kind;
            continue;
        }
        // The same bytes: the desktop entry and the man page name /usr, not
        // the folder CPack staged the package in.
        EXPECT_EQ(fileDifference(ours, entry.path()), "")
            << "the package's file against the install's";
    }
}

TEST_F(DebPackage, Md5sumsMatchTheUnpackedFiles)
{
    fs::path sums = *unpacked / "DEBIAN/md5sums";
    ASSERT_TRUE(fs::exists(sums)) << "the package has no md5sums: " << sums;
    RunResult check =
        run({"md5sum", "--check", "--strict", "--quiet", sums.string()}, {{}, unpacked->string()});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    // Every regular file is summed.
    size_t files = 0;
    for (const auto& e : contents())
        files += !e.mode.empty() && e.mode[0] == '-';
    EXPECT_EQ(splitLines(readFile(sums)).size(), files)
        << "lines of " << sums << " against the regular files dpkg-deb -c lists";
}

namespace {

// The tag lines of lintian's output ("E: quorvel: tag [where]"), one a line.
std::vector<std::string> lintianTags(const std::string& out)
{
    std::vector<std::string> tags;
    for (const auto& line : splitLines(out))
        if (line.size() > 2 && line[1] == ':' && line[0] != 'N')
            tags.push_back(line);
    return tags;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += "\n  " + line;
    return text.empty() ? " (none)" : text;
}

} // namespace

TEST_F(DebPackage, LintianFindsNothingThatIsNotOverriddenWithAReason)
{
    const std::vector<std::string> lintian = {"lintian", "-I", "-E", "--pedantic"};

    // Errors and warnings are fixed, never overridden: with the overrides
    // ignored there are none.
    std::vector<std::string> command = lintian;
    command.insert(command.end(), {"--no-override", debFile().string()});
    std::vector<std::string> severe;
    for (const auto& tag : lintianTags(run(command, {{}, {}, std::chrono::minutes(3)}).out))
        if (tag[0] == 'E' || tag[0] == 'W')
            severe.push_back(tag);
    EXPECT_TRUE(severe.empty()) << "lintian's errors and warnings:" << joined(severe);

    // Every other tag, down to pedantic and experimental ones, is fixed or
    // overridden.
    command = lintian;
    command.push_back(debFile().string());
    RunResult all = run(command, {{}, {}, std::chrono::minutes(3)});
    EXPECT_EQ(all.status, 0) << all.out << all.err;
    EXPECT_TRUE(lintianTags(all.out).empty())
        << "tags without an override:" << joined(lintianTags(all.out));

    // Each override has its reason on the comment line just above it.
    fs::path overrides = *unpacked / "usr/share/lintian/overrides/quorvel";
    std::vector<std::string> lines = splitLines(readFile(overrides));
    ASSERT_FALSE(lines.empty()) << overrides << " is missing or empty";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty() || lines[i][0] == '#')
            continue;
        EXPECT_EQ(lines[i].rfind("quorvel: ", 0), 0u) << lines[i];
        EXPECT_TRUE(i > 0 && lines[i - 1].size() > 2 && lines[i - 1][0] == '#')
            << "no reason above the override " << lines[i];
    }
}

namespace {

// deb822 paragraphs: field name to value, continuation lines joined with
// "\n" and their one leading space kept.
using Paragraph = std::map<std::string, std::string>;

std::vector<Paragraph> paragraphs(const std::string& text)
{
    std::vector<Paragraph> found(1);
    std::string last;
    for (const auto& line : splitLines(text)) {
        if (line.empty()) {
            if (!found.back().empty())
                found.emplace_back();
            continue;
        }
        if (line[0] == ' ' || line[0] == '\t') {
            found.back()[last] += "\n" + line;
            continue;
        }
        auto colon = line.find(':');
        last = line.substr(0, colon);
        found.back()[last] = colon == std::string::npos ? "" : trim(line.substr(colon + 1));
    }
    if (found.back().empty())
        found.pop_back();
    return found;
}

// The text of a licence paragraph as the licence file holds it: the first
// line is the licence's name, each further line one space in, "." a blank.
std::string licenceText(const std::string& value)
{
    std::string text;
    auto lines = splitLines(value);
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string line = lines[i].substr(1);
        text += (line == "." ? "" : line) + "\n";
    }
    return text;
}

// Where two texts first differ, as "line N: <ours> against <theirs>".
std::string firstDifference(const std::string& ours, const std::string& theirs)
{
    auto a = splitLines(ours), b = splitLines(theirs);
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        std::string x = i < a.size() ? a[i] : "(end)", y = i < b.size() ? b[i] : "(end)";
        if (x != y)
            return "line " + std::to_string(i + 1) + ": \"" + x + "\" against \"" + y + "\"";
    }
    return ours == theirs ? "none" : "in the line ends";
}

} // namespace

TEST_F(DebPackage, CopyrightFileIsMachineReadableWithEveryLicencesFullText)
{
    fs::path path = *unpacked / "usr/share/doc/quorvel/copyright";
    std::vector<Paragraph> all = paragraphs(readFile(path));
    ASSERT_GE(all.size(), 2u) << path << " is missing or has no paragraphs";
    // A blank line inside a field is written " ."; one of only blanks may
    // end the paragraph for a reader.
    std::vector<std::string> lines = splitLines(readFile(path));
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].empty() || lines[i].find_first_not_of(" \t") != std::string::npos)
            << path << ", line " << i + 1
            << ": only blanks, where a blank line of a licence text is \" .\"";
    EXPECT_EQ(all[0]["Format"],
              "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        << "the header paragraph's Format";
    EXPECT_EQ(all[0]["Upstream-Name"], "quorvel") << "the header paragraph's Upstream-Name";

    std::map<std::string, std::string> licenceOf; // Files pattern to licence
    std::map<std::string, std::string> texts;     // licence to its full text
    for (size_t i = 1; i < all.size(); ++i) {
        Paragraph& p = all[i];
        std::string name = splitLines(p["License"]).empty() ? "" : splitLines(p["License"])[0];
        if (p.count("Files")) {
            EXPECT_FALSE(p["Copyright"].empty()) << "no Copyright for " << p["Files"];
            std::istringstream patterns(p["Files"]);
            for (std::string pattern; patterns >> pattern;)
                licenceOf[pattern] = name;
        } else {
            texts[name] = licenceText(p["License"]);
        }
    }
    // The last Files paragraph that matches a file holds; "*" comes first.
    EXPECT_EQ(all[1]["Files"], "*") << "the first Files paragraph's pattern";
    EXPECT_EQ(licenceOf["*"], "Zlib") << "the licence of Files: *";
    EXPECT_EQ(licenceOf["img/hyperfont.ttf"], "CC-BY-SA-4.0") << "the licence of the font";
    for (const auto& [pattern, licence] : licenceOf) {
        if (pattern != "*") {
            EXPECT_TRUE(fs::exists(paths::source / pattern)) << "no such file: " << pattern;
        }
        EXPECT_TRUE(texts.count(licence)) << licence << " (for " << pattern << ") has no text";
    }
    // Each licence of the source tree, word for word as LICENSES/ holds it.
    std::set<std::string> ours;
    for (const auto& entry : fs::directory_iterator(paths::source / "LICENSES")) {
        std::string name = entry.path().stem().string();
        ours.insert(name);
        std::string expected = readFile(entry.path());
        while (!expected.empty() && expected.back() == '\n')
            expected.pop_back();
        EXPECT_TRUE(texts[name] == expected + "\n")
            << "the text of " << name << " differs from LICENSES/, first at "
            << firstDifference(texts[name], expected + "\n");
    }
    std::set<std::string> given;
    for (const auto& [name, text] : texts)
        given.insert(name);
    EXPECT_EQ(given, ours) << "licence paragraphs against LICENSES/";
}

TEST_F(DebPackage, ChangelogsNewestEntryIsThisVersionAndTheMetainfosRelease)
{
    fs::path gz = *unpacked / "usr/share/doc/quorvel/changelog.gz";
    ASSERT_TRUE(fs::exists(gz)) << "the package has no " << gz;
    fs::path plain = makeTempDir() + "/changelog";
    RunResult unzip =
        run({"sh", "-c", "gzip -dc \"$1\" > \"$2\"", "sh", gz.string(), plain.string()});
    ASSERT_EQ(unzip.status, 0) << unzip.err;
    RunResult parsed = run({"dpkg-parsechangelog", "-l", plain.string()});
    ASSERT_EQ(parsed.status, 0) << parsed.err;
    fs::remove_all(plain.parent_path());
    Paragraph entry = paragraphs(parsed.out).at(0);
    EXPECT_EQ(entry["Source"], "quorvel") << "the newest changelog entry's Source";
    EXPECT_EQ(entry["Version"], paths::version) << "the newest changelog entry's Version";
    EXPECT_EQ(entry["Maintainer"], field("Maintainer"))
        << "the newest changelog entry's Maintainer against the control field";

    // The metainfo's newest release is the same version, on the same day.
    std::string metainfo =
        readFile(*unpacked / "usr/share/metainfo" / (paths::appId() + ".metainfo.xml"));
    auto at = metainfo.find("<release ");
    ASSERT_NE(at, std::string::npos) << "the metainfo has no release";
    std::string release = metainfo.substr(at, metainfo.find('>', at) - at);
    EXPECT_NE(release.find("version=\"" + paths::version + "\""), std::string::npos) << release;
    RunResult day = run({"date", "-u", "-d", entry["Date"], "+%Y-%m-%d"});
    EXPECT_NE(release.find("date=\"" + trim(day.out) + "\""), std::string::npos)
        << release << " against the changelog's " << entry["Date"];
}
