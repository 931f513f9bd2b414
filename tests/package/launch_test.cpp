// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The installed launcher, started the ways a player starts it, from a folder
// that is not the data folder, in a private X server: the menu shows, and its
// quit entry (Up from the first entry, then Return) ends the program with
// status 0 and its two normal closing lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

    std::string waitForWindow(const std::string& display, Child& game)
    {
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (game.running() && std::chrono::steady_clock::now() < deadline) {
            auto ids = splitLines(
                xdotool(display, {"search", "--onlyvisible", "--class", windowClass}));
            if (!ids.empty())
                return ids.front();
            std::this_thread::sleep_for(50ms);
        }
        return "";
    }

    void press(const std::string& display, const std::string& key)
    {
        xdotool(display, {"keydown", key});
        // Held long enough for the menu's loop to see it.
        std::this_thread::sleep_for(150ms);
        xdotool(display, {"keyup", key});
        std::this_thread::sleep_for(150ms);
    }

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
    options.env["SDL_VIDEODRIVER"] = "x11";
    options.env["SDL_AUDIODRIVER"] = "dummy";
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

    Xvfb x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    options.env["DISPLAY"] = x.display();
    std::string outPath = (logDir / (std::string(c.name) + ".out")).string();
    std::string errPath = (logDir / (std::string(c.name) + ".err")).string();
    Child game(argv, options, outPath, errPath);

    std::string window = waitForWindow(x.display(), game);
    ASSERT_FALSE(window.empty()) << "no window\n" << readFile(outPath) << readFile(errPath);
    // The menu waits for a key; a menu that could not load returns at once.
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(game.running()) << "the menu did not stay\n" << readFile(outPath);

    // What the menu drew above its first highlight is the installed menu picture.
    fs::path shot = logDir / (std::string(c.name) + "-menu.png");
    run({"import", "-window", window, shot.string()}, {{{"DISPLAY", x.display()}}, "", 20s});
    std::string picture = (tree / "share/games/quorvel/img/menu.png").string();
    RunResult same = run({"compare", "-metric", "AE", shot.string() + "[320x78+0+0]",
                          picture + "[320x78+0+0]", "null:"});
    EXPECT_EQ(same.status, 0) << "pixels differ: " << same.err << "; see " << shot;

    xdotool(x.display(), {"mousemove", "--window", window, "160", "120"});
    press(x.display(), "Up");
    press(x.display(), "Return");
    int status = game.wait(20s);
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
