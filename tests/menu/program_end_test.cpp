// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// How the whole program ends after its menu: the program's own entry, built
// as quorvelMain, run in a child process in a folder holding a copy of the
// game's img/ and snd/, with the keyboard of the doubles (doubles.h).
//
// A test binary of its own: the menu tests start the media once for their
// whole process, and a child forked from it would inherit a mixer whose
// audio thread it does not have.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child.h"
#include "doubles.h"
#include "menu_failures.h"
#include "program_lines.h"

// The program's entry, built under this name for the tests.
int quorvelMain(int argc, char** argv);

namespace {

namespace fs = std::filesystem;

using Keys = std::vector<SDLKey>;

// A fresh folder with the game's img/ and snd/, less the file `leaveOut`.
std::string gameFolder(const std::string& leaveOut)
{
    const fs::path dir = makeTempDir();
    for (const char* sub : {"img", "snd"})
        fs::copy(fs::path(QUORVEL_SOURCE_DIR) / sub, dir / sub, fs::copy_options::recursive);
    if (!leaveOut.empty())
        fs::remove(dir / leaveOut);
    return dir.string();
}

struct EndCase {
    std::string leaveOut;   // "" leaves nothing out
    std::vector<Keys> keys; // one key set a pass of the menu
    int status;
    std::vector<std::string> lines; // after the mixer's version line
};

TEST(ProgramEnd, AMenuThatCannotLoadFailsTheProgram)
{
    const std::string shutDown = kShutDown;
    // Up from the first entry reaches quit; Return chooses it.
    std::vector<EndCase> cases = {{"",
                                   {{}, {SDLK_UP}, {}, {SDLK_RETURN}},
                                   0,
                                   {kShowingMenu, kExitingMenu, shutDown, kExiting}}};
    // The menu's failure table (menu_failures.h): no pass of the menu.
    for (const MenuFailure& f : kMenuFailures)
        cases.push_back({f.file, {}, 1, {kShowingMenu, f.line, shutDown}});
    for (const EndCase& c : cases) {
        const std::string what = !c.leaveOut.empty() ? c.leaveOut + " missing" : "the quit entry";
        SCOPED_TRACE(what);
        ChildResult r =
            runChild({.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}},
                      .cwd = gameFolder(c.leaveOut)},
                     [&] {
                         fake::reset();
                         std::vector<fake::Step> steps;
                         for (const Keys& k : c.keys)
                             steps.push_back({k, 1});
                         fake::Script script("program end: " + what, steps);
                         script.start();
                         char name[] = "quorvel";
                         char* argv[] = {name, nullptr};
                         EXPECT_EQ(quorvelMain(1, argv), c.status) << "the program's exit status";
                     });
        std::vector<std::string> lines = r.lines;
        ASSERT_FALSE(lines.empty()) << "no output; the child " << r.ending();
        EXPECT_EQ(lines[0].rfind(kMixerLinePrefix, 0), 0u)
            << "first line, the mixer's: " << lines[0];
        lines.erase(lines.begin());
        EXPECT_EQ(lines, c.lines) << "standard output after the mixer's line";
    }
}

} // namespace
