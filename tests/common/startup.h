// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The media start-up of every test that runs the game or the menu in its own
// process: the program's own initGame, on SDL's dummy drivers, started in the
// source tree as the program is started from its folder. So the mixer, the
// font and every setting are the ones initGame opened; a test that changes
// none of them sees a change made to them in src/.
//
// Needs the doubles (doubles.h): the screen initGame asked for is read there.
#pragma once

#include <functional>
#include <string>

struct MediaSetup {
    // Drawing is checked on a 32-bit screen. initGame asks for the display's
    // own depth, which on classic SDL's dummy driver is 8 bits; the mode is
    // then set once more, as initGame asked for it but at 32 bits.
    bool screen32 = true;
    // Sounds go to the disk audio driver, into a pipe that is emptied as fast
    // as the mixer fills it, so a sound ends within milliseconds of real
    // time instead of its own length (the dummy driver plays in real time).
    bool fastAudio = false;
    // Receives what initGame printed, when set.
    std::string* printed = nullptr;
};

// Starts the media; the working directory is what it was before. Returns ""
// when all is open, or what failed with the lines initGame printed.
std::string startMedia(const MediaSetup& setup = {});
// Halts every channel, closes the font, and shuts down with quitGame.
void stopMedia();

// Runs body in this process with standard output going to a file, and
// returns what it printed.
std::string captureOutput(const std::function<void()>& body);
