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

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "child.h"
#include "doubles.h"
#include "lines.h"
#include "menu_failures.h"
#include "randgen.h"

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

// The generator starts from the calendar clock, so that two runs of the
// program play different games: after a run that only chose the quit entry
// (the menu draws nothing), its state is the time, in seconds, of the run.
TEST(ProgramEnd, TheGeneratorIsSeededFromTheClock)
{
    runChild({.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}},
              .cwd = gameFolder("")},
             [&] {
                 fake::reset();
                 // A state no clock of this century gives.
                 const std::int32_t before = 12345;
                 setRandomState(before);
                 fake::Script script("seeded from the clock",
                                     {{{}, 1}, {{SDLK_UP}, 1}, {{}, 1}, {{SDLK_RETURN}, 1}});
                 script.start();
                 char name[] = "quorvel";
                 char* argv[] = {name, nullptr};
                 const auto low32 = [](std::time_t t) {
                     return static_cast<std::int32_t>(static_cast<std::uint32_t>(t));
                 };
                 const std::int32_t start = low32(std::time(nullptr));
                 EXPECT_EQ(quorvelMain(1, argv), 0) << "the quit entry's exit status";
                 const std::int32_t end = low32(std::time(nullptr));
                 const std::int32_t state = getRandomState();
                 EXPECT_NE(state, before) << "the generator's state was never set";
                 EXPECT_TRUE(state >= start && state <= end)
                     << "the generator's state " << state << ", the clock from " << start << " to "
                     << end << " during the run";
             });
}

// Where a window-close request comes: at a keyboard reading (a menu pass or
// a game frame, seen at the next one), or while the end screen is shown.
struct CloseCase {
    const char* what;
    long atReading;   // 0: at the end screen's flip instead
    long readingsAll; // keyboard readings of the whole run; 0: not known beforehand
    bool play;        // Return in the menu's first pass starts a one-player game
    std::vector<std::string> lines;
    bool endScreen; // the game was won, and its end screen held
};

TEST(ProgramEnd, AWindowCloseRequestEndsTheProgramNormally)
{
    const std::string shutDown = kShutDown;
    const CloseCase cases[] = {
        // The menu's second pass sees it and quits as its quit entry would.
        {"in the menu", 1, 2, false, {kShowingMenu, kExitingMenu, shutDown, kExiting}, false},
        // Return chose a one-player game in the menu's first pass; the
        // game's tenth frame sees the request and leaves the game as Escape
        // does; the menu after it quits without a pass.
        {"in a game",
         10,
         11,
         true,
         {kShowingMenu, kExitingMenu, kShowingMenu, kExitingMenu, shutDown, kExiting},
         false},
        // The game plays itself to a win; the request comes as its end
        // screen shows and is honoured after the hold, by the menu after it.
        {"on the end screen",
         0,
         0,
         true,
         {kShowingMenu, kExitingMenu, kShowingMenu, kExitingMenu, shutDown, kExiting},
         true},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChildResult r = runChild(
            {.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}},
             .cwd = gameFolder("")},
            [&] {
                fake::reset();
                auto push = [] {
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    EXPECT_EQ(SDL_PushEvent(&quit), 0) << "pushing the close request";
                };
                // Then no key: a game the computer wins, well within the steps.
                std::vector<SDLKey> first;
                if (c.play)
                    first.push_back(SDLK_RETURN);
                fake::Script script(std::string("close request ") + c.what,
                                    {{first, 1}, {{}, 50000}}, 0, [&](long reading) {
                                        if (reading == c.atReading)
                                            push();
                                    });
                script.start();
                int readsAtLastFlip = -1;
                long readsAtEndScreen = -1;
                size_t delaysAtEndScreen = 0;
                fake::onFlip = [&] {
                    // No keyboard reading since the last flip: the end screen.
                    if (fake::keyReads == readsAtLastFlip && readsAtEndScreen < 0) {
                        readsAtEndScreen = fake::keyReads;
                        delaysAtEndScreen = fake::delays.size();
                        if (c.atReading == 0)
                            push();
                    }
                    readsAtLastFlip = fake::keyReads;
                };
                char name[] = "quorvel";
                char* argv[] = {name, nullptr};
                EXPECT_EQ(quorvelMain(1, argv), 0) << "the program's exit status";
                if (c.readingsAll != 0) {
                    EXPECT_EQ(fake::keyReads, c.readingsAll) << "keyboard readings";
                }
                if (c.endScreen) {
                    ASSERT_GE(readsAtEndScreen, 0) << "no end screen shown";
                    EXPECT_EQ(fake::keyReads, readsAtEndScreen)
                        << "keyboard readings: none after the end screen";
                    // The hold, then the drain's polls only: no menu pass
                    // waited out a frame.
                    ASSERT_LT(delaysAtEndScreen, fake::delays.size())
                        << "waits after the end screen";
                    EXPECT_EQ(fake::delays[delaysAtEndScreen], 5000u) << "the end screen's hold";
                    for (size_t i = delaysAtEndScreen + 1; i < fake::delays.size(); ++i)
                        EXPECT_EQ(fake::delays[i], 100u) << "wait " << i << " after the hold";
                } else {
                    EXPECT_LT(readsAtEndScreen, 0) << "an end screen was shown";
                }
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
