// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// What the game tests share: a media set-up on SDL's dummy drivers with a
// real 32-bit screen, fixture pictures and sounds, and pixel checks. The
// clock, the keyboard and the hooks into every frame are the doubles of
// tests/common (doubles.h).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "child.h"
#include "doubles.h"


// The fixture folder (the tests' working directory). A fresh empty folder
// comes from makeTempDir, and runInChild runs a piece of a test in a child
// process with its output captured (child.h).
std::string fixtureDir();
// Writes fixture files into dir: "game" (img/game.png), "sprites"
// (img/game-sprites.png), "bounce" (snd/bounce.wav).
void writeFixture(const std::string& dir, const std::string& which);
// A chunk that plays for about ms milliseconds; free it with Mix_FreeChunk.
Mix_Chunk* loadTone(int ms);

// Where a screen pixel's colour came from. The fixture pictures colour each
// pixel by its own coordinates, so a pixel on the screen names the sheet or
// court pixel it was copied from. Score text is black.
struct Px {
    char from; // 's' sprite sheet, 'c' court background, 'k' black ink, '?' other
    int x;
    int y;
    bool operator==(const Px&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Px& p);
Px sheet(int x, int y);
Px court(int x, int y);
Px ink();
Px at(int x, int y); // the screen pixel at (x, y)

// Both paddles and the ball where a new game starts (ball style 0), quitFlag
// 0, and the test's clock and keyboard back at their start.
void newCourt();

// Loads the fixture pictures; false if they did not load.
bool loadPictures();
void freePictures();

// Runs body in this process with standard output going to a file, and
// returns the lines it printed.
std::vector<std::string> captureOutput(const std::function<void()>& body);

std::ostream& operator<<(std::ostream& out, const SDL_Rect& r);
bool operator==(const SDL_Rect& a, const SDL_Rect& b);
