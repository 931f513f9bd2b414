// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The tree `cmake --install` lays out, for the prefixes /usr and /usr/local,
// installed with DESTDIR by the package_install fixture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <ios>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "files.h"
#include "paths.h"
#include "proc.h"

namespace fs = std::filesystem;

namespace {

// The tests append paths straight onto these, as in "/usr/local" + "/games/quorvel", so an entry
// starts with a slash and has none at its end. Each must also be a prefix that the fixture has
// installed, since paths::tree() is asked for its tree.
const std::vector<std::string> prefixes = {"/usr", "/usr/local"};

// An empty application id would give ".desktop" here, so the desktop entry test asserts that the
// id is not empty before it uses this name.
std::string desktopName()
{
    return paths::appId() + ".desktop";
}

// Uses lstat, so a symbolic link reports its own mode and not its target's. The mask keeps the
// set-user-ID, set-group-ID and sticky bits beside the permissions, so a program at 04755 does not
// pass for 0755. A path that cannot be read gives 0, which none of the expected modes equals.
unsigned mode(const fs::path& path)
{
    // The struct keyword is needed, as the function stat() hides the type of the same name.
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// The value of `key=` in a desktop entry, or "(missing)".
std::string desktopValue(const std::string& text, const std::string& key)
{
    // The key must start the line and be followed directly by "=". Asking for "Exec" therefore
    // skips "TryExec=...", and asking for "Icon" skips a localised "Icon[de]=...". The first match
    // wins, in whichever group of the entry it stands.
    for (const auto& line : splitLines(text))
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return "(missing)";
}

// Builds the number from the most significant byte down: 00 00 02 00 gives 2 after the third byte
// and 2 << 8 = 512 after the fourth. The cast keeps a byte of 0x80 or more from being
// sign-extended over the bits already gathered. Fewer than four bytes from `at` on make at()
// throw, so callers check the size first.
unsigned bigEndian32(const std::string& bytes, size_t at)
{
    unsigned value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// e_type of an ELF file (1 relocatable, 2 executable, 3 shared or PIE), or -1.
int elfType(const fs::path& path)
{
    std::string bytes = readFile(path);
    // e_type is the two bytes at offsets 16 and 17, hence at least 18 bytes. The magic is written
    // as two literals because a \x escape takes every hex digit that follows, and the "E" of "ELF"
    // is one.
    if (bytes.size() < 18 || bytes.compare(0, 4,
                                           "\x7f"
                                           "ELF") != 0)
        return -1;
    // In the byte order the file names for itself (EI_DATA: 1 little, 2 big).
    int low = static_cast<unsigned char>(bytes[16]), high = static_cast<unsigned char>(bytes[17]);
    // A relocatable object stores 01 00 when little-endian and 00 01 when big-endian; after the
    // swap both have low = 1 and high = 0, and so give 1.
    if (bytes[5] == 2)
        std::swap(low, high);
    return low | high << 8;
}

// Only the standard output is returned, not gzip's status, so a missing file shows up as an empty
// string, which the caller has to check for.
std::string gunzip(const fs::path& path)
{
    return run({"gzip", "-dc", path.string()}).out;
}

// Regular files below `dir`, as paths relative to it.
std::set<std::string> filesBelow(const fs::path& dir)
{
    std::set<std::string> files;
    // The iterator would throw on a missing folder. An empty set instead lets the caller's
    // comparison fail with the names that are absent.
    if (!fs::is_directory(dir))
        return files;
    // Directory iteration has no fixed order; the sorted set makes two trees comparable with a
    // plain ==.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), dir).string());
    return files;
}

} // namespace

// Everything is looked up relative to the prefix, so one table serves both trees. Checks are
// EXPECTs, so one run reports all the misplaced files and wrong modes together.
TEST(InstalledTree, PutsEachFileWhereDebiansGamesGoWithItsMode)
{
    struct Case {
        const char* path;
        unsigned mode;
    };
    // The desktop entry and the metainfo are not in this table because their names are built from
    // the application id at run time; the loop after it covers them.
    const Case cases[] = {
        {"games/quorvel", 0755},
        {"lib/games/quorvel/quorvel", 0755},
        {"lib/games/quorvel/start", 0755},
        {"lib/games/quorvel/game.o", 0644},
        {"lib/games/quorvel/main.o", 0644},
        {"share/games/quorvel/img/hyperfont.ttf", 0644},
        {"share/games/quorvel/img/game.png", 0644},
        {"share/games/quorvel/img/game-sprites.png", 0644},
        {"share/games/quorvel/img/menu.png", 0644},
        {"share/games/quorvel/img/menu-opts.png", 0644},
        {"share/games/quorvel/snd/bounce.wav", 0644},
        {"share/games/quorvel/snd/menu-opt.wav", 0644},
        {"share/icons/hicolor/48x48/apps/quorvel.png", 0644},
        {"share/icons/hicolor/128x128/apps/quorvel.png", 0644},
        {"share/icons/hicolor/192x192/apps/quorvel.png", 0644},
        {"share/icons/hicolor/512x512/apps/quorvel.png", 0644},
        {"share/man/man6/quorvel.6.gz", 0644},
        {"share/doc/quorvel/copyright", 0644},
        {"share/doc/quorvel/changelog.gz", 0644},
    };
    for (const auto& prefix : prefixes) {
        fs::path tree = paths::tree(prefix);
        for (const auto& c : cases) {
            fs::path path = tree / c.path;
            SCOPED_TRACE(path.string());
            // symlink_status does not follow links, so a link to a proper file fails here too.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)))
                << path << " is no regular file (missing, a link or a folder)";
            // The message repeats both modes in octal because EXPECT_EQ prints them in decimal,
            // where 0755 reads as 493 and 0644 as 420.
            EXPECT_EQ(mode(path), c.mode) << "the mode of " << path << ", in octal " << std::oct
                                          << mode(path) << " against " << c.mode;
        }
        for (const auto& name : {"share/applications/" + desktopName(),
                                 "share/metainfo/" + paths::appId() + ".metainfo.xml"}) {
            SCOPED_TRACE((tree / name).string());
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(tree / name)))
                << tree / name << " is no regular file (missing, a link or a folder)";
            EXPECT_EQ(mode(tree / name), 0644u)
                << "the mode of " << tree / name << ", in octal " << std::oct << mode(tree / name);
        }
        // A folder that others cannot read or enter would make its files unusable to players even
        // where the files' own modes are right.
        for (const char* dir :
             {"games", "lib/games/quorvel", "share/games/quorvel/img", "share/games/quorvel/snd",
              "share/applications", "share/man/man6", "share/doc/quorvel"})
            EXPECT_EQ(mode(tree / dir), 0755u) << "the mode of the folder " << tree / dir
                                               << ", in octal " << std::oct << mode(tree / dir);
    }
}

// Comparing whole sets catches both a file that was not installed and a stray one that was. The
// contents are compared afterwards, name by name.
TEST(InstalledTree, DataFoldersHoldExactlyTheRepositorysFiles)
{
    for (const char* folder : {"img", "snd"}) {
        std::set<std::string> ours = filesBelow(paths::source / folder);
        // Without this, a source folder that is missing would give an empty set, equal to that of
        // a missing installed folder, and the test would pass having compared nothing.
        ASSERT_FALSE(ours.empty()) << "no files in the repository's " << paths::source / folder;
        for (const auto& prefix : prefixes) {
            fs::path installed = paths::tree(prefix) / "share/games/quorvel" / folder;
            EXPECT_EQ(filesBelow(installed), ours) << installed;
            for (const auto& name : ours)
                EXPECT_EQ(fileDifference(installed / name, paths::source / folder / name), "")
                    << "the installed file against the repository's";
        }
    }
}

TEST(InstalledTree, ObjectModulesAreTheBuildsRelocatableObjects)
{
    for (const auto& prefix : prefixes) {
        fs::path dir = paths::tree(prefix) / "lib/games/quorvel";
        for (const char* name : {"game.o", "main.o"}) {
            SCOPED_TRACE((dir / name).string());
            EXPECT_EQ(elfType(dir / name), 1)
                << "the ELF type of " << dir / name << " (1 relocatable, -1 no ELF file)";
            EXPECT_EQ(fileDifference(dir / name, paths::build / "modules" / name), "")
                << "the installed object against the build's";
        }
        // Which of the two types the linked program has depends on whether the toolchain builds
        // position-independent executables, so both are accepted. The object modules have to be
        // type 1.
        int program = elfType(dir / "quorvel");
        EXPECT_TRUE(program == 2 || program == 3)
            << "the ELF type of " << dir / "quorvel"
            << " is " << program << ", neither an executable (2) nor a PIE (3)";
    }
}

#if defined(__i386__)
namespace {

// The instructions of an objdump disassembly that need more than the i686
// that Debian's i386 builds for: those on the MMX, SSE or AVX registers,
// and SSE2's fences, cache flush and non-temporal store.
std::vector<std::string> beyondI686(const std::string& disassembly)
{
    // These are the register names in AT&T syntax. "%mm" is not found in "%xmm0", as the "%" there
    // is followed by "x", so each family needs its own entry.
    const char* const registers[] = {"%mm", "%xmm", "%ymm", "%zmm"};
    // These need their own list because their operands name no MMX, SSE or AVX register: the
    // fences take none, and movnti stores from a general one.
    const char* const mnemonics[] = {"mfence", "lfence", "sfence", "clflush", "movnti"};
    std::vector<std::string> found;
    for (const auto& line : splitLines(disassembly)) {
        auto tab = line.find('\t');
        // An instruction line has its address, a colon and then a tab, as in "  1000:<tab>push
        // %ebp". Symbol headings such as "00001000 <main>:" have no tab and are skipped.
        if (tab == std::string::npos || line.find(':') > tab)
            continue; // not an instruction line
        std::string instruction = line.substr(tab + 1);
        bool beyond = false;
        for (const char* r : registers)
            beyond = beyond || instruction.find(r) != std::string::npos;
        // An instruction without operands has no space; find then gives npos and substr keeps the
        // whole text, so a bare "mfence" still matches.
        std::string mnemonic = instruction.substr(0, instruction.find(' '));
        for (const char* m : mnemonics)
            beyond = beyond || mnemonic == m;
        if (beyond)
            found.push_back(line);
    }
    return found;
}

} // namespace

TEST(InstalledTree, ProgramAndObjectModulesNeedNoSse2On32BitX86)
{
    // Debian's i386 baseline is the i686, without MMX or SSE: the program
    // and the modules the package ships must run on it.
    fs::path dir = paths::tree("/usr") / "lib/games/quorvel";
    for (const char* name : {"quorvel", "game.o", "main.o"}) {
        // Without --no-show-raw-insn the hex bytes would follow the first tab, and beyondI686
        // would take the first of them for the mnemonic.
        RunResult code = run({"objdump", "-d", "--no-show-raw-insn", (dir / name).string()});
        ASSERT_EQ(code.status, 0) << "objdump -d " << dir / name << ": " << code.err;
        // An empty disassembly would hold no forbidden instruction and pass, so there has to be a
        // .text section to look at.
        ASSERT_NE(code.out.find("Disassembly of section .text"), std::string::npos)
            << "no code in " << dir / name;
        std::vector<std::string> found = beyondI686(code.out);
        std::string some;
        // At most eight lines are quoted, to keep the message readable; the full count is given
        // beside them.
        for (size_t i = 0; i < found.size() && i < 8; ++i)
            some += "\n" + found[i];
        EXPECT_TRUE(found.empty()) << dir / name << " holds " << found.size()
                                   << " instructions beyond the i686, among them:" << some;
    }
}
#endif

// Byte equality of the two prefixes' copies shows that no prefix was written into the scripts at
// install time. The searches for folder names then rule out a path that both copies would share.
TEST(InstalledTree, LauncherIsOneShScriptForEveryPrefixAndNamesNoFolder)
{
    // The command, and the script it hands the start to, which tools/play
    // runs from the source tree.
    for (const char* name : {"games/quorvel", "lib/games/quorvel/start"}) {
        SCOPED_TRACE(name);
        std::string usr = readFile(paths::tree("/usr") / name);
        std::string local = readFile(paths::tree("/usr/local") / name);
        EXPECT_EQ(bytesDifference(usr, local), "")
            << "the /usr " << name << " against the /usr/local one";
        // The newline is part of the match, so an interpreter line with options, such as
        // "#!/bin/sh -e", fails.
        EXPECT_EQ(usr.rfind("#!/bin/sh\n", 0), 0u)
            << "the first line: " << usr.substr(0, usr.find('\n'));
        EXPECT_EQ(usr.find(paths::installs.string()), std::string::npos)
            << name << " names the staging folder " << paths::installs << ":\n"
            << usr;
        // This is a plain text search over the whole script, so "/usr" in a comment fails it as
        // well.
        EXPECT_EQ(usr.find("/usr"), std::string::npos) << name << " names /usr:\n" << usr;
        EXPECT_NE(usr.find("exec "), std::string::npos) << name << " does not exec the program:\n"
                                                        << usr;
        // With -n the shell only parses the script and does not run it. The /usr copy stands for
        // both, as the two were compared above.
        RunResult syntax = run({"sh", "-n", (paths::tree("/usr") / name).string()});
        EXPECT_EQ(syntax.status, 0) << "sh -n of " << name << ": " << syntax.err;
    }
    EXPECT_EQ(fileDifference(paths::tree("/usr") / "lib/games/quorvel/start",
                             paths::source / "packaging/start.sh"),
              "")
        << "the installed start script against the one tools/play runs";
}

TEST(InstalledTree, DesktopEntryValidatesAndStartsThePrefixsLauncher)
{
    // The later checks build their paths and names from this id, so the test stops at once without
    // it.
    ASSERT_NE(paths::appId(), "") << "not exactly one desktop entry";
    for (const auto& prefix : prefixes) {
        fs::path path = paths::tree(prefix) / "share/applications" / desktopName();
        SCOPED_TRACE(path.string());
        RunResult check = run({"desktop-file-validate", path.string()});
        EXPECT_EQ(check.status, 0)
            << "desktop-file-validate's status; it said: " << check.out << check.err;
        // The validator can end with status 0 and still print warnings or hints, so its silence is
        // required as well.
        EXPECT_EQ(check.out + check.err, "") << "what desktop-file-validate said";

        std::string text = readFile(path);
        // Values are compared whole, down to the last ";" of Categories. For /usr/local, Exec has
        // to be "/usr/local/games/quorvel --from-desktop": the path after installation, without
        // the DESTDIR in front.
        const std::pair<std::string, std::string> keys[] = {
            {"Type", "Application"},
            {"Exec", prefix + "/games/quorvel --from-desktop"},
            {"TryExec", prefix + "/games/quorvel"},
            {"Categories", "Game;ArcadeGame;"},
            {"Icon", "quorvel"},
            {"Terminal", "false"},
        };
        for (const auto& [key, value] : keys)
            EXPECT_EQ(desktopValue(text, key), value) << "the entry's " << key << "=";
        EXPECT_EQ(text.find(paths::installs.string()), std::string::npos)
            << "the entry names the staging folder " << paths::installs << ":\n"
            << text;
    }
}

// The size is read from the source tree's icon, and the installed copies are then compared with
// that file, so they need no header check of their own.
TEST(InstalledTree, IconsAreTheGeneratorsHicolorPngsAtTheirSizes)
{
    for (unsigned size : {48u, 128u, 192u, 512u}) {
        std::string dir = "icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                          "/apps/quorvel.png";
        std::string ours = readFile(paths::source / dir);
        // The header fields read below end at byte 24: 8 bytes of signature, 4 of chunk length, 4
        // of chunk type, 4 of width and 4 of height. A shorter file would make bigEndian32 throw.
        ASSERT_GE(ours.size(), 24u) << "the asset generator's " << dir << " is missing";
        EXPECT_EQ(ours.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0)
            << dir << " does not start as a PNG file: "
            << bytesDifference(ours.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(ours.compare(12, 4, "IHDR"), 0)
            << dir << ": the first chunk is " << ours.substr(12, 4);
        EXPECT_EQ(bigEndian32(ours, 16), size) << dir << ": the width in its header";
        EXPECT_EQ(bigEndian32(ours, 20), size) << dir << ": the height in its header";
        for (const auto& prefix : prefixes)
            EXPECT_EQ(fileDifference(paths::tree(prefix) / "share" / dir, paths::source / dir), "")
                << "the installed icon against the generator's";
    }
}

namespace {

// The major version appstreamcli reports ("AppStream version: 1.0.5"), or -1.
int appstreamMajorVersion()
{
    RunResult version = run({"appstreamcli", "--version"});
    auto at = version.out.find("version: ");
    // The 9 is the length of "version: ". atoi stops at the first dot, so "1.0.5" gives 1 and
    // "0.16.1" gives 0. The -1 for unrecognised output is below 1, so the caller treats it like a
    // release before 1.0.
    return at == std::string::npos ? -1 : std::atoi(version.out.c_str() + at + 9);
}

} // namespace

TEST(InstalledTree, MetainfoValidatesAndNamesTheDesktopEntry)
{
    for (const auto& prefix : prefixes) {
        fs::path path = paths::tree(prefix) / "share/metainfo" / (paths::appId() + ".metainfo.xml");
        SCOPED_TRACE(path.string());
        // --no-net keeps the result independent of the network, as the URLs in the metainfo are
        // then not fetched.
        RunResult check =
            run({"appstreamcli", "validate", "--pedantic", "--no-net", path.string()});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        // Down to pedantic hints, the validator finds nothing but the id's
        // form, which the desktop entry's file name shares: ".invalid" is no
        // top-level domain it knows, and the last part is capitalised.
        const std::set<std::string> accepted = {"cid-maybe-not-rdns",
                                                "cid-contains-uppercase-letter"};
        // AppStream before 1.0 (Debian 12's 0.16) knows no <developer> tag,
        // the form 1.0 asks for in place of <developer_name>, and notes it.
        const bool before1 = appstreamMajorVersion() < 1;
        // Findings start with a severity letter and a colon; other lines of the report, such as
        // its summary, are passed over. The length check comes first because line[1] is read next
        // and the search for the tag starts at index 3.
        for (const auto& line : splitLines(check.out)) {
            if (line.size() < 3 || line[1] != ':' || line.find_first_of("EWIP") != 0)
                continue;
            // "P: <id>:<line>: <tag> <detail>"
            auto tagAt = line.find(": ", 3);
            // Searching from index 3 passes the ": " after the severity letter. In "P: a.b:3:
            // unknown-tag developer" the next ": " is at index 8, so the tag text starts at 10. A
            // line without a second ": " is kept whole, matches no accepted tag and so fails the
            // test.
            std::string tag = tagAt == std::string::npos ? line : line.substr(tagAt + 2);
            // This has to come before the cut below, as it needs the detail: an unknown tag other
            // than developer must still fail.
            if (before1 && tag == "unknown-tag developer")
                continue;
            tag = tag.substr(0, tag.find(' '));
            EXPECT_TRUE(accepted.count(tag)) << "the validator says: " << line;
        }

        std::string text = readFile(path);
        // The desktop entry it names is in each tree with the id's name
        // (PutsEachFileWhereDebiansGamesGoWithItsMode).
        EXPECT_NE(text.find("<id>" + paths::appId() + "</id>"), std::string::npos)
            << "no <id>" << paths::appId() << "</id> in\n"
            << text;
        EXPECT_NE(text.find("<launchable type=\"desktop-id\">" + desktopName() + "</launchable>"),
                  std::string::npos)
            << "no launchable " << desktopName() << " in\n"
            << text;

        // The screenshots are the README's pictures of the source tree.
        int images = 0;
        // The closing "</image>" does not contain "<image", so each element is counted once, and
        // starting again at at + 1 moves the search past the match just handled.
        for (auto at = text.find("<image"); at != std::string::npos;
             at = text.find("<image", at + 1)) {
            auto open = text.find('>', at), close = text.find("</image>", at);
            ASSERT_TRUE(open != std::string::npos && close != std::string::npos)
                << "an <image> without its end: " << text.substr(at, 200);
            // Only the URL's last component is used: one that ends in "/menu.png" needs a
            // docs/screenshots/menu.png in the source tree.
            std::string url = text.substr(open + 1, close - open - 1);
            EXPECT_TRUE(
                fs::is_regular_file(paths::source / "docs/screenshots" / fs::path(url).filename()))
                << url << " is none of docs/screenshots/";
            ++images;
        }
        // The exact count also catches a metainfo without any image, for which the loop above
        // would check nothing.
        EXPECT_EQ(images, 3) << "the menu, a game and the end screen";
    }
}

TEST(InstalledTree, WholeTreeValidatesWithItsDesktopEntry)
{
    // Checks the metainfo against the desktop entry it names, in the tree.
    for (const auto& prefix : prefixes) {
        RunResult check =
            run({"appstreamcli", "validate-tree", "--no-net", paths::tree(prefix).string()});
        EXPECT_EQ(check.status, 0) << prefix << "\n" << check.out << check.err;
    }
}

namespace {

// The date of packaging/changelog's newest entry, as YYYY-MM-DD (UTC).
std::string changelogDate()
{
    RunResult stamp = run({"dpkg-parsechangelog", "-l",
                           (paths::source / "packaging/changelog").string(), "-S", "Timestamp"});
    // An EXPECT, because the ASSERT macros return without a value and so only compile in a
    // function that returns void.
    EXPECT_EQ(stamp.status, 0) << "dpkg-parsechangelog: " << stamp.err;
    // stoll throws on an empty string. With the "0" in front, no output becomes 0 and the date
    // 1970-01-01, so the test goes on to a readable mismatch. The extra zero leaves a real
    // timestamp unchanged, as stoll reads base 10 by default, and parsing stops at the newline.
    std::time_t when = static_cast<std::time_t>(std::stoll("0" + stamp.out));
    char text[16] = "";
    // gmtime makes the date independent of the machine's time zone. The text takes 10 characters
    // and a terminator, which fits the 16 bytes.
    std::strftime(text, sizeof text, "%Y-%m-%d", std::gmtime(&when));
    return text;
}

} // namespace

TEST(InstalledTree, ManPageIsSectionSixAndNamesThePrefixsFiles)
{
    for (const auto& prefix : prefixes) {
        fs::path path = paths::tree(prefix) / "share/man/man6/quorvel.6.gz";
        SCOPED_TRACE(path.string());
        std::string page = gunzip(path);
        ASSERT_FALSE(page.empty()) << "gzip -dc gave nothing: missing or empty";
        // The first line that is not a comment heads the page.
        std::string head = "(none)";
        // The literal stands for the three characters .\" that start a comment line in roff.
        for (const auto& line : splitLines(page))
            if (line.rfind(".\\\"", 0) != 0) {
                head = line;
                break;
            }
        // Dated as the release's changelog's newest entry is.
        EXPECT_EQ(head, ".TH QUORVEL 6 \"" + changelogDate() + "\" \"Quorvel " + paths::version +
                            "\" \"Games\"")
            << "the page's heading";
        // The newline in the search keeps a longer path, such as one below a folder of that name,
        // from counting as the command.
        EXPECT_NE(page.find(prefix + "/games/quorvel\n"), std::string::npos)
            << "the page never names the command " << prefix << "/games/quorvel on a line's end";
        EXPECT_NE(page.find(prefix + "/share/games/quorvel/img/\n"), std::string::npos)
            << "the page never names the data folder " << prefix << "/share/games/quorvel/img/";
        EXPECT_EQ(page.find(paths::installs.string()), std::string::npos)
            << "the page names the staging folder " << paths::installs;

        // lexgrog reads the NAME section as the manual page index does, so a page it cannot parse
        // would not be found by whatis or apropos.
        RunResult name = run({"lexgrog", path.string()});
        EXPECT_NE(name.out.find("\"quorvel - "), std::string::npos)
            << "lexgrog finds no NAME line \"quorvel - ...\": " << name.out << name.err;
        // The second "sh" becomes $0 and the path $1, so the path needs no quoting of its own. The
        // pipeline's status is groff's, its last command. -ww turns on all warnings and -z drops
        // the rendered page, which leaves the messages on standard error to check.
        RunResult render =
            run({"sh", "-c", "gzip -dc \"$1\" | groff -man -Tutf8 -ww -z", "sh", path.string()});
        EXPECT_EQ(render.status, 0) << "groff's status; it said: " << render.err;
        EXPECT_EQ(render.err, "") << "groff's warnings";
    }
}
