// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The source tree as it is handed on: its licensing (REUSE), the scripts
// that are run directly, and the source release CPack makes of it (the
// package_source fixture).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "files.h"
#include "paths.h"
#include "proc.h"
#include "sdl_flavour.h"

namespace fs = std::filesystem;

namespace {

const std::string releaseName = "quorvel-" + paths::version;

// A folder a build was configured in.
bool isBuildFolder(const fs::path& dir)
{
    return fs::exists(dir / "CMakeCache.txt");
}

// What unpacking and building the source package writes into its tree:
// quilt's state (.pc/), and debhelper's work below debian/ (its own folder
// with the build's HOME, the staged package, the lists and logs).
bool isDebianBuilds(const std::string& path, bool folder)
{
    if (folder)
        return path == ".pc" || path == "debian/.debhelper" || path == "debian/tmp" ||
               path == "debian/quorvel" || path == "debian/quorvel-dbgsym";
    const std::string name = fs::path(path).filename().string();
    return fs::path(path).parent_path() == "debian" &&
           (name == "files" || name == "debhelper-build-stamp" || name.ends_with(".substvars") ||
            name.ends_with(".debhelper.log"));
}

// Whether a file of the tree (relative to it) lies below a build folder or
// below what a Debian build writes: a build in the tree, debhelper's in a
// checkout (obj-<triplet>/) among them, is none of the tree's own, whether
// or not git is told to ignore it.
bool isBelowABuild(const std::string& file)
{
    if (isDebianBuilds(file, false))
        return true;
    for (fs::path dir = fs::path(file).parent_path(); !dir.empty(); dir = dir.parent_path())
        if (isBuildFolder(paths::source / dir) || isDebianBuilds(dir.string(), true))
            return true;
    return false;
}

// The source tree's own files, relative to it: in a git checkout those git
// tracks or would track (not ignored); in an unpacked release or source
// package every file; in both, none below a build folder.
std::set<std::string> treeFiles()
{
    std::set<std::string> files;
    if (fs::exists(paths::source / ".git")) {
        RunResult listed = run({"git", "-C", paths::source.string(), "ls-files", "--cached",
                                "--others", "--exclude-standard"});
        EXPECT_EQ(listed.status, 0) << "git ls-files: " << listed.err;
        for (const auto& line : splitLines(listed.out))
            if (fs::exists(paths::source / line) && // not deleted in the work tree
                !isBelowABuild(line))
                files.insert(line);
        return files;
    }
    auto it = fs::recursive_directory_iterator(paths::source);
    for (; it != fs::recursive_directory_iterator(); ++it) {
        std::string file = fs::relative(it->path(), paths::source).string();
        if (it->is_directory() && (isBuildFolder(it->path()) || isDebianBuilds(file, true))) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_directory() && !isDebianBuilds(file, false))
            files.insert(file);
    }
    return files;
}

// Debian's packaging, which the source package adds to the release
// (debian/, and quilt's .pc/ once it has patches to apply).
bool isDistributions(const std::string& file)
{
    return file.rfind("debian/", 0) == 0 || file.rfind(".pc/", 0) == 0;
}

// The files the source release holds: the tree's, less Debian's packaging.
std::set<std::string> sourceFiles()
{
    std::set<std::string> files;
    for (const auto& file : treeFiles())
        if (!isDistributions(file))
            files.insert(file);
    return files;
}

// The first line of a file.
std::string firstLine(const fs::path& path)
{
    std::string text = readFile(path);
    return text.substr(0, text.find('\n'));
}

} // namespace

TEST(SourceTree, IsReuseCompliant)
{
    // Linted where it lies in a checkout (reuse then reads .gitignore);
    // elsewhere as a copy of its own files, leaving build folders out.
    fs::path root = paths::source;
    std::string copy;
    if (!fs::exists(paths::source / ".git")) {
        copy = makeTempDir();
        for (const auto& file : treeFiles()) {
            fs::create_directories((fs::path(copy) / file).parent_path());
            fs::copy(paths::source / file, fs::path(copy) / file, fs::copy_options::copy_symlinks);
        }
        root = copy;
    }
    RunResult lint =
        run({"reuse", "--root", root.string(), "lint"}, {{}, {}, std::chrono::minutes(3)});
    EXPECT_EQ(lint.status, 0) << "reuse lint of " << paths::source << ":\n" << lint.out << lint.err;
    EXPECT_NE(lint.out.find("Your project is compliant"), std::string::npos) << lint.out;
    if (!copy.empty())
        fs::remove_all(copy);
}

TEST(SourceTree, ScriptsRunDirectlyStartOnDebiansInterpretersAndParse)
{
    // The licence line, written so that reuse does not take it for this
    // file's own.
    const std::string licenceLine = "\n# SPDX-"
                                    "License-Identifier: ";
    std::set<std::string> scripts;
    for (const auto& file : treeFiles()) {
        fs::path path = paths::source / file;
        std::string head = firstLine(path);
        auto perms = fs::status(path).permissions();
        if (head.rfind("#!", 0) != 0 || (perms & fs::perms::owner_exec) == fs::perms::none)
            continue;
        SCOPED_TRACE(file + ": " + head);
        scripts.insert(file);
        if (file == "debian/rules") {
            // A makefile, as Debian wants it.
            EXPECT_EQ(head, "#!/usr/bin/make -f");
            EXPECT_NE(readFile(path).find(licenceLine), std::string::npos) << "no licence line";
            continue;
        }
        // A direct interpreter path, so PATH's python3 (pyenv, a virtualenv)
        // never stands in for the one that sees Debian's Python packages.
        std::string interpreter = head.substr(2, head.find(' ') - 2);
        EXPECT_TRUE(interpreter == "/bin/sh" || interpreter == "/usr/bin/python3")
            << "interpreter " << interpreter;
        EXPECT_TRUE(fs::exists(interpreter)) << interpreter << " is missing";
        // The licence lines come after the shebang, never before it.
        EXPECT_NE(readFile(path).find(licenceLine), std::string::npos) << "no licence line";

        RunResult parse =
            interpreter == "/bin/sh"
                ? run({"/bin/sh", "-n", path.string()})
                : run({interpreter, "-c", "import ast, sys; ast.parse(open(sys.argv[1]).read())",
                       path.string()});
        EXPECT_EQ(parse.status, 0) << parse.out << parse.err;
    }
    for (const char* named :
         {"tools/setup", "tools/test", "tools/play", "tools/screenshots", ".ci/run"})
        EXPECT_TRUE(scripts.count(named)) << named << " is no executable script";
}

namespace {

fs::path tarball()
{
    return paths::sourceReleaseDir / (releaseName + ".tar.gz");
}

// Every entry of the release, as "quorvel-<version>/...".
std::vector<std::string> releaseEntries()
{
    RunResult listed = run({"tar", "-tzf", tarball().string()});
    EXPECT_EQ(listed.status, 0) << "tar -tzf " << tarball() << ": " << listed.err;
    return splitLines(listed.out);
}

} // namespace

TEST(SourceRelease, IsOneFolderNamedAfterTheVersion)
{
    std::vector<std::string> tarballs;
    for (const auto& entry : fs::directory_iterator(paths::sourceReleaseDir))
        if (entry.is_regular_file())
            tarballs.push_back(entry.path().filename().string());
    EXPECT_EQ(tarballs, std::vector<std::string>{releaseName + ".tar.gz"})
        << "the files CPack left in " << paths::sourceReleaseDir;
    for (const auto& entry : releaseEntries())
        EXPECT_EQ(entry.rfind(releaseName + "/", 0), 0u)
            << entry << " lies outside " << releaseName;
}

TEST(SourceRelease, HoldsExactlyTheSourceTreesFiles)
{
    // Everything to build, test and package, and nothing a build, a test
    // run or git left behind.
    std::set<std::string> held;
    for (const auto& entry : releaseEntries())
        if (entry.back() != '/' && entry.size() > releaseName.size() + 1)
            held.insert(entry.substr(releaseName.size() + 1));
    std::set<std::string> ours = sourceFiles();
    for (const auto& file : ours)
        EXPECT_TRUE(held.count(file)) << "the release lacks " << file;
    for (const auto& file : held)
        EXPECT_TRUE(ours.count(file)) << "the release holds " << file << ", none of the tree's own";
    for (const char* needed : {"CMakeLists.txt", "tools/test", "tools/setup", "tools/packages.txt",
                               "LICENSE", ".reuse/dep5", "tests/game/data/session.trace",
                               "img/hyperfont.ttf", "packaging/changelog"})
        EXPECT_TRUE(held.count(needed)) << "the release lacks " << needed;
}

TEST(SourceRelease, UnpackedAwayFromAnyCheckoutPassesTheQuickSuite)
{
    // A whole build and suite run of its own: only when asked for, and once
    // a run, in the pass against classic SDL 1.2 (the sanitizer pass leaves
    // it out).
    const char* asked = std::getenv("QUORVEL_RELEASE_CHECK");
    if (asked == nullptr || *asked == '\0')
        GTEST_SKIP() << "set QUORVEL_RELEASE_CHECK=1 to build and test the unpacked release";
    if (sdlIsCompat())
        GTEST_SKIP() << "checked in the pass against classic SDL 1.2; this one runs on "
                     << sdlFlavour();

    // An empty folder with no checkout and no ../shared beside it.
    fs::path folder = makeTempDir();
    RunResult unpack = run({"tar", "-xzf", tarball().string(), "-C", folder.string()});
    ASSERT_EQ(unpack.status, 0) << unpack.err;
    fs::path tree = folder / releaseName;
    ASSERT_TRUE(fs::is_directory(tree)) << tree;
    ASSERT_FALSE(fs::exists(folder / "shared")) << "the release unpacked a shared/ beside " << tree;

    // The inner run leaves its own release check out, and the measurements
    // of CPU use too: they want the machine to themselves, and this run has
    // the rest of the outer suite beside it (the outer run measures them).
    RunResult suite = run({"./tools/test", "--quick"},
                          {{{"QUORVEL_RELEASE_CHECK", ""}, {"QUORVEL_TEST_LEAVE_OUT", "cpu"}},
                           tree.string(),
                           std::chrono::minutes(40)});
    std::string out = suite.out + suite.err;
    std::string tail = out.size() > 6000 ? out.substr(out.size() - 6000) : out;
    EXPECT_EQ(suite.status, 0) << "./tools/test --quick in " << tree << " ends:\n" << tail;
    if (suite.status == 0)
        fs::remove_all(folder);
}
