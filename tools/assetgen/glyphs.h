// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The score font's glyphs drawn beforehand, for the web page's SDL 1.2 layer,
// which draws the score from them instead of rasterising the font in the
// browser (sdl12on2/glyphs.h reads them).
#pragma once

#include <string>

// Draws the printable ASCII characters of the TrueType font FONT at POINTS
// points with FreeType, as SDL_ttf's solid rendering does (72 dpi, the
// font's Unicode character map, default hinting, one bit a pixel), and
// writes them with the metrics SDL_ttf lays them out by to OUT. False, with
// a line on standard error, when the font cannot be drawn so.
bool writeGlyphs(const std::string& font, int points, const std::string& out);
