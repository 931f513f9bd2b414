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

TEST(ProgramEnd, AMenuThatCannotLoadFailsTheProgram)
{
    const std::string shutDown = "SDL, SDL_mixer, and TTF have been shut down.";
    struct {
        const char* leaveOut; // "" leaves nothing out
        std::vector<Keys> keys; // one key set a pass of the menu
        int status;
        std::vector<std::string> lines; // after the mixer's version line
    } cases[] = {
        // Up from the first entry reaches quit; Return chooses it.
        {"", {{}, {SDLK_UP}, {}, {SDLK_RETURN}}, 0,
         {"Showing menu now", "Exiting menu.", shutDown, "Quorvel is exiting normally."}},
        {"img/menu.png", {}, 1,
         {"Showing menu now", "Unable to load a necessary PNG file.", shutDown}},
        {"img/menu-opts.png", {}, 1,
         {"Showing menu now", "Unable to load a necessary PNG file.", shutDown}},
        {"snd/menu-opt.wav", {}, 1,
         {"Showing menu now", "Unable to load a necessary sound file.", shutDown}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.leaveOut ? std::string(c.leaveOut) + " missing" : "the quit entry");
        ChildResult r = runChild(
            {.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}},
             .cwd = gameFolder(c.leaveOut)},
            [&] {
                fake::reset();
                fake::onKeyRead = [&] {
                    size_t pass = static_cast<size_t>(fake::keyReads) - 1;
                    // Past the script, Escape: the menu ignores it, and a
                    // menu that never ends is stopped by the child's timeout.
                    if (pass < c.keys.size())
                        fake::press({});
                    else
                        fake::press({SDLK_ESCAPE});
                    for (SDLKey k : pass < c.keys.size() ? c.keys[pass] : Keys{})
                        fake::keys[k] = 1;
                };
                char name[] = "quorvel";
                char* argv[] = {name, nullptr};
                EXPECT_EQ(quorvelMain(1, argv), c.status) << "the program's exit status";
            });
        EXPECT_TRUE(r.returned) << "the child " << r.ending() << "; output:\n" << r.output;
        std::vector<std::string> lines = r.lines;
        ASSERT_FALSE(lines.empty()) << "no output; the child " << r.ending();
        EXPECT_EQ(lines[0].rfind("Compiled with SDL_mixer version: ", 0), 0u)
            << "first line, the mixer's: " << lines[0];
        lines.erase(lines.begin());
        EXPECT_EQ(lines, c.lines) << "standard output after the mixer's line";
    }
}

} // namespace
