// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The generator's own 5x7 pixel font (proportional: narrow glyphs such as I,
// 1 and ! are narrower), and lettering drawn from it: scaled blocks with a
// vertical colour ramp, a dark outline and a drop shadow.
#pragma once

#include "canvas.h"

#include <string>
#include <vector>

constexpr int glyphRows = 7;

// Width in font pixels of `text` at scale 1, one pixel between glyphs.
int textWidth(const std::string& text);

// A mask of the text at scale 1: glyphRows rows, textWidth(text) columns.
std::vector<std::vector<bool>> textMask(const std::string& text);

struct Lettering {
    int scale = 2;             // each font pixel becomes scale x scale screen pixels
    int scaleY = 0;            // vertical scale, 0 for the same as `scale`
    Color top, bottom;         // fill ramp from the glyph's top row to its bottom row
    Color outline{0, 0, 0, 0}; // one pixel around the glyph, alpha 0 for none
    Color shadow{0, 0, 0, 0};  // drop shadow, alpha 0 for none
    int shadowDx = 1, shadowDy = 1;
    Color bevel{0, 0, 0, 0}; // light on the top row of each block, alpha 0 for none
};

// Pixel size of the lettering's glyph area (without outline or shadow).
int letteringWidth(const std::string& text, const Lettering& l);
int letteringHeight(const Lettering& l);

// Draws `text` with the top left of its glyph area at (x, y).
void drawText(Canvas& c, const std::string& text, int x, int y, const Lettering& l);

// Draws `text` centred in the box [x0, x1) x [y0, y1) (an odd leftover
// pixel goes to the right and bottom). Returns the left x of the glyph area.
int drawTextCentred(Canvas& c, const std::string& text, int x0, int y0, int x1, int y1,
                    const Lettering& l);
