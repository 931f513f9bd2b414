// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// What the game tests share: the media as the program opens them
// (startup.h, also captureOutput) with a 32-bit screen, the fixture pictures and sound in the
// tests' working directory (fixtures.h), and pixel checks (pixels.h). The
// clock, the keyboard and the hooks into every frame are the doubles of
// tests/common (doubles.h).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <ostream>
#include <string>
#include <vector>

#include "child.h"
#include "doubles.h"
#include "fixtures.h"
#include "pixels.h"
#include "startup.h"

// The fixture folder (the tests' working directory). A fresh empty folder
// comes from makeTempDir, and runChild runs a piece of a test in a child
// process with its output captured (child.h).
std::string fixtureDir();

// What the screen pixel at (x, y) was copied from.
Px at(int x, int y);

// Both paddles and the ball where a new game starts (ball style 0), quitFlag
// 0, and the doubles back at their start.
void newCourt();

// Loads the fixture pictures; false if they did not load.
bool loadPictures();
void freePictures();

std::ostream& operator<<(std::ostream& out, const SDL_Rect& r);
bool operator==(const SDL_Rect& a, const SDL_Rect& b);
