// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Fixture pictures and sounds for the game. The pictures colour each pixel
// by its own coordinates, so a pixel on the screen names the sheet or court
// pixel it was copied from: red is x modulo 256, green is y, blue is the
// picture's tag plus x / 256. They are written as 32-bit BMP files under the
// .png names (SDL_image tells formats by their content), in the format of a
// 32-bit screen, so they are drawn by plain copies.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <ostream>
#include <string>

#include "pixels.h"

// Writes fixture files into dir: "game" (img/game.png, 320 x 240), "sprites"
// (img/game-sprites.png, 400 x 160), "bounce" (snd/bounce.wav, 20 ms).
void writeFixture(const std::string& dir, const std::string& which);
// All three of them.
void writeGameFixtures(const std::string& dir);
// A chunk that plays for about ms milliseconds; free it with Mix_FreeChunk.
Mix_Chunk* loadTone(int ms);

// Where a pixel's colour came from. Score text is black ink.
struct Px {
    char from; // 's' sprite sheet, 'c' court background, 'k' black ink, '?' other
    int x;
    int y;
    bool operator==(const Px&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Px& p); // s(12,114)
Px sheet(int x, int y);
Px court(int x, int y);
Px ink();
// The colour of each of them.
Rgb colourOf(const Px& p);
// What the pixel of s at (x, y) was copied from.
Px codedPixel(SDL_Surface* s, int x, int y);
