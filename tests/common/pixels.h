// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The one pixel reader and surface comparison of the tests: any depth, the
// surface locked while it is read. A comparison answers "" when all is as
// expected, or how many pixels differ and the first of them (row by row from
// the top) with both colours, ready for an assertion's message:
//   EXPECT_EQ(pixelDifference(screen, area, want), "");
#pragma once

#include <SDL.h>

#include <functional>
#include <ostream>
#include <string>

struct Rgb {
    Uint8 r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, Rgb c); // (r,g,b)
std::string str(Rgb c);

// A colour with its alpha, for pictures with an alpha channel.
struct Rgba {
    Uint8 r, g, b, a;
    bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& out, Rgba c); // (r,g,b,a)
std::string str(Rgba c);

// The value stored for the pixel: a palette index on an 8-bit surface.
Uint32 rawPixel(SDL_Surface* s, int x, int y);
// The pixel's colour.
Rgb pixelAt(SDL_Surface* s, int x, int y);
// The pixel's colour and alpha; the alpha is 255 on a surface without an
// alpha channel.
Rgba rgbaAt(SDL_Surface* s, int x, int y);

// Every pixel of s within area (cut to the surface) against want(x, y).
std::string pixelDifference(SDL_Surface* s, SDL_Rect area,
                            const std::function<Rgb(int, int)>& want);
// The whole of s against want(x, y).
std::string pixelDifference(SDL_Surface* s, const std::function<Rgb(int, int)>& want);
// The alpha of every pixel of s within area (cut to the surface) against
// want(x, y), 0 to 255; the first pixel that differs is named with its colour
// and alpha.
std::string alphaDifference(SDL_Surface* s, SDL_Rect area,
                            const std::function<int(int, int)>& want);
// Two surfaces of any formats, by size and then by the colour of every pixel.
std::string surfaceDifference(SDL_Surface* got, SDL_Surface* expected);
