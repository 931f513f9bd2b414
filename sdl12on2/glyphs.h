// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// A font's glyphs drawn beforehand at one size (tools/assetgen writes them
// with FreeType), and text laid out from them pixel for pixel as SDL_ttf's
// TTF_RenderText_Solid lays it out: for a build that draws its text without
// FreeType (the web page's, sdl12on2/glyphs2.cpp). No SDL here, so the
// desktop's tests can hold it to SDL_ttf itself.
//
// The glyph file is text:
//
//   # a comment line
//   quorvel-glyphs 1
//   font points P ascent A descent D height H
//   glyph CODE minx X0 maxx X1 miny Y0 maxy Y1 advance N width W rows R
//   R lines of W characters, '#' a pixel drawn, '.' none
//   glyph ...
//
// with SDL_ttf's metrics for each glyph: its box relative to the pen and the
// baseline (maxy above it), its advance, and its bitmap's size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Glyph {
    int code = 0;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    int width = 0, rows = 0;
    std::vector<uint8_t> ink; // rows x width, 1 where the glyph draws
};

struct GlyphFont {
    int points = 0, ascent = 0, descent = 0, height = 0;
    std::vector<Glyph> glyphs;

    const Glyph* find(int code) const;
};

// Reads a glyph file's text into FONT; false, with what is wrong in ERROR,
// when it is not one.
bool readGlyphs(const std::string& text, GlyphFont& font, std::string& error);

// Text laid out in one byte a pixel, 1 where it is drawn, rows of PITCH
// bytes (SDL's pitch of an 8-bit surface W wide: W rounded up to 4).
struct SolidText {
    int w = 0, h = 0, pitch = 0;
    std::vector<uint8_t> pixels;
};

// TEXT (Latin-1, one glyph a byte) laid out as SDL_ttf's TTF_RenderText_Solid
// lays it out; false, with SDL_ttf's message in ERROR, for an empty text
// ("Text has zero width") or a character the file has no glyph for.
bool layOutSolid(const GlyphFont& font, const char* text, SolidText& out, std::string& error);
