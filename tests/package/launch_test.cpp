// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The installed launcher, started the ways a player starts it, from a folder
// that is not the data folder, in a private X server: the menu shows, and its
// quit entry (Up from the first entry, then Return) ends the program with
// status 0 and its two normal closing lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "paths.h"
#include "proc.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// SDL names the window's class after the program.
const char* const windowClass = "quorvel";

enum class Start { DesktopCommand, ByNameInPath, LinkInAnotherFolder };

struct LaunchCase {
    const char* name;
    const char* prefix;
    Start start;
};

void PrintTo(const LaunchCase& c, std::ostream* os)
{
    *os << c.name << " (" << c.prefix << ")";
}

std::string desktopExec(const std::string& prefix)
{
    fs::path entry = paths::tree(prefix) / "share/applications" / (paths::appId() + ".desktop");
    for (const auto& line : splitLines(readFile(entry)))
        if (line.rfind("Exec=", 0) == 0)
            return line.substr(5);
    return "";
}

class InstalledLauncher : public testing::TestWithParam<LaunchCase> {
protected:
    void SetUp() override
    {
        logDir = paths::build / "tests/package/launch";
        fs::create_directories(logDir);
        elsewhere = makeTempDir();
    }
    void TearDown() override { fs::remove_all(elsewhere); }

    // Runs xdotool against the private server; its standard output.
    std::string xdotool(const std::string& display, const std::vector<std::string>& args)
    {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        return run(argv, {{{"DISPLAY", display}}, "", 10s}).out;
    }

    std::string waitForWindow(const std::string& display, ProgramInX& game)
    {
        auto deadline = std::chrono::steady_clock::now() + kDeadline;
        while (game.running() && std::chrono::steady_clock::now() < deadline) {
            auto ids = splitLines(
                xdotool(display, {"search", "--onlyvisible", "--class", windowClass}));
            if (!ids.empty())
                return ids.front();
            std::this_thread::sleep_for(kPoll);
        }
        return "";
    }

    // Takes a picture of the window into `shot` until `wanted` says it is
    // the one, the key `hold` (if any) held down meanwhile; the last result
    // of `wanted` (0 when it held).
    RunResult waitForPicture(const std::string& display, ProgramInX& game,
                             const std::string& window, const fs::path& shot,
                             const std::function<RunResult()>& wanted,
                             const std::string& hold = "")
    {
        if (!hold.empty())
            xdotool(display, {"keydown", hold});
        RunResult last;
        auto deadline = std::chrono::steady_clock::now() + kDeadline;
        while (game.running() && std::chrono::steady_clock::now() < deadline) {
            run({"import", "-window", window, shot.string()}, {{{"DISPLAY", display}}, "", 20s});
            last = wanted();
            if (last.status == 0)
                break;
            std::this_thread::sleep_for(kPoll);
        }
        if (!hold.empty())
            xdotool(display, {"keyup", hold});
        return last;
    }

    // `compare` of two pictures' regions: status 0 when every pixel is the
    // same, 1 when some differ (their number on standard error).
    static RunResult compare(const fs::path& a, const fs::path& b, const std::string& area)
    {
        return run({"compare", "-metric", "AE", a.string() + "[" + area + "]",
                    b.string() + "[" + area + "]", "null:"});
    }

    // Everything the menu draws above its first highlight; its highlights below.
    static constexpr const char* kAboveHighlights = "320x78+0+0";
    static constexpr const char* kHighlights = "320x162+0+78";
    // However busy the machine, the program gets there within this.
    static constexpr auto kDeadline = 20s;
    static constexpr auto kPoll = 50ms;

    fs::path logDir;
    fs::path elsewhere;  // the working folder: neither the data folder nor the tree
};

TEST_P(InstalledLauncher, ShowsTheMenuAndItsQuitEntryEndsWithStatusZero)
{
    const LaunchCase& c = GetParam();
    fs::path tree = paths::tree(c.prefix);
    fs::path launcher = tree / "games/quorvel";
    ASSERT_TRUE(fs::exists(launcher));

    RunOptions options;
    options.cwd = elsewhere;
    // Read by the sanitizer build only.
    options.env["LSAN_OPTIONS"] = "suppressions=" + (paths::source / "tests/common/lsan.supp").string();
    std::vector<std::string> argv;
    switch (c.start) {
    case Start::DesktopCommand: {
        // The entry names the command as installed; here it lies below DESTDIR.
        std::string exec = desktopExec(c.prefix);
        ASSERT_EQ(exec, std::string(c.prefix) + "/games/quorvel");
        argv = {(paths::destdir(c.prefix) / fs::path(exec).relative_path()).string()};
        break;
    }
    case Start::ByNameInPath:
        options.env["PATH"] = (tree / "games").string() + ":" + std::getenv("PATH");
        argv = {"quorvel"};
        break;
    case Start::LinkInAnotherFolder:
        fs::create_symlink(launcher, elsewhere / "quorvel");
        argv = {"./quorvel"};
        break;
    }

    std::string outPath = (logDir / (std::string(c.name) + ".out")).string();
    std::string errPath = (logDir / (std::string(c.name) + ".err")).string();
    ProgramInX game(argv, options, outPath, errPath);
    std::string display = game.waitForDisplay(kDeadline);
    ASSERT_FALSE(display.empty()) << "no X server\n" << readFile(errPath);

    std::string window = waitForWindow(display, game);
    ASSERT_FALSE(window.empty()) << "no window\n" << readFile(outPath) << readFile(errPath);

    // What the menu draws above its first highlight is the installed menu
    // picture; a menu that could not load returns at once, and never shows it.
    fs::path shot = logDir / (std::string(c.name) + "-menu.png");
    fs::path picture = tree / "share/games/quorvel/img/menu.png";
    RunResult same = waitForPicture(display, game, window, shot,
                                    [&] { return compare(shot, picture, kAboveHighlights); });
    ASSERT_EQ(same.status, 0) << "the menu picture never showed: " << same.err << "; see "
                              << shot << "\n" << readFile(outPath) << readFile(errPath);
    ASSERT_TRUE(game.running()) << "the menu did not stay\n" << readFile(outPath);

    // Up, held until the highlight has moved from the first entry to quit.
    xdotool(display, {"mousemove", "--window", window, "160", "120"});
    fs::path moved = logDir / (std::string(c.name) + "-menu-quit.png");
    RunResult differ = waitForPicture(
        display, game, window, moved,
        [&] {
            RunResult r = compare(moved, shot, kHighlights);
            r.status = r.status == 1 ? 0 : 1;  // wanted: some pixels differ
            return r;
        },
        "Up");
    ASSERT_EQ(differ.status, 0) << "Up did not move the highlight; see " << moved << "\n"
                                << readFile(outPath);

    // Return, held until the program has ended.
    xdotool(display, {"keydown", "Return"});
    int status = game.wait(kDeadline);
    std::string out = readFile(outPath);
    EXPECT_EQ(status, 0) << out << readFile(errPath);
    auto lines = splitLines(out);
    ASSERT_GE(lines.size(), 2u) << out;
    EXPECT_EQ(lines[lines.size() - 2], "SDL, SDL_mixer, and TTF have been shut down.");
    EXPECT_EQ(lines.back(), "Quorvel is exiting normally.");
}

INSTANTIATE_TEST_SUITE_P(
    Package, InstalledLauncher,
    testing::Values(LaunchCase{"DesktopCommand", "/usr", Start::DesktopCommand},
                    LaunchCase{"ByNameInPath", "/usr/local", Start::ByNameInPath},
                    LaunchCase{"LinkInAnotherFolder", "/usr", Start::LinkInAnotherFolder}),
    [](const testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

}  // namespace
