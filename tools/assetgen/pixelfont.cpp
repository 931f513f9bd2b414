// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "pixelfont.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Turns strings into pixel masks built from a table of drawn glyphs, then paints them as scaled
// lettering. Measuring and masking share one glyph lookup and the same one-pixel gap, so a mask is
// exactly as wide as the measured text. drawText enlarges that mask into a private frame, derives
// the outlined shape from it, and blends shadow, outline and fill onto the canvas. A character
// that has no glyph ends the program, whichever function meets it first.
struct Glyph {
    char ch;
    const char* rows[glyphRows]; // '#' is ink; every row has the glyph's width
};

// Drawn for this game, one row of text per pixel row.
const Glyph glyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'!', {"#", "#", "#", "#", "#", ".", "#"}},
    {'.', {".", ".", ".", ".", ".", ".", "#"}},
    {':', {".", "#", ".", ".", ".", "#", "."}},
    {',', {"..", "..", "..", "..", "..", ".#", "#."}},
    {'-', {"....", "....", "....", "####", "....", "....", "...."}},
    {'/', {"....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."}},
    {'>', {"#...", ".#..", "..#.", "...#", "..#.", ".#..", "#..."}},
    {'<', {"...#", "..#.", ".#..", "#...", ".#..", "..#.", "...#"}},
    {' ', {"...", "...", "...", "...", "...", "...", "..."}},
};

// Matching is exact and the table has capitals only, so 'a' exits just as an unknown symbol does.
// Callers therefore always get a valid glyph and need no error path.
const Glyph& glyphFor(char ch)
{
    for (const Glyph& g : glyphs)
        if (g.ch == ch)
            return g;
    std::fprintf(stderr, "assetgen: no glyph for '%c'\n", ch);
    std::exit(1);
}

// The first row speaks for all seven: textMask reads this many characters from each row, so a
// shorter row in the table would be read past its end.
int glyphWidth(const Glyph& g)
{
    return static_cast<int>(std::strlen(g.rows[0]));
}

} // namespace

// The gap is added only between glyphs: "HI" is 5 + 1 + 3 = 9, and an empty string is 0.
int textWidth(const std::string& text)
{
    int w = 0;
    for (size_t i = 0; i < text.size(); ++i)
        w += glyphWidth(glyphFor(text[i])) + (i + 1 < text.size() ? 1 : 0);
    return w;
}

std::vector<std::vector<bool>> textMask(const std::string& text)
{
    std::vector<std::vector<bool>> mask(glyphRows, std::vector<bool>(textWidth(text), false));
    int x = 0;
    for (char ch : text) {
        const Glyph& g = glyphFor(ch);
        int gw = glyphWidth(g);
        for (int r = 0; r < glyphRows; ++r)
            for (int i = 0; i < gw; ++i)
                if (g.rows[r][i] == '#')
                    mask[r][x + i] = true;
        // This step must match the spacing in textWidth, which sized the rows. After the last
        // glyph x ends one past the width, but nothing is written there.
        x += gw + 1;
    }
    return mask;
}

// Zero or a negative scaleY falls back to the horizontal scale.
static int scaleYOf(const Lettering& l)
{
    return l.scaleY > 0 ? l.scaleY : l.scale;
}

int letteringWidth(const std::string& text, const Lettering& l)
{
    return textWidth(text) * l.scale;
}

int letteringHeight(const Lettering& l)
{
    return glyphRows * scaleYOf(l);
}

void drawText(Canvas& c, const std::string& text, int x, int y, const Lettering& l)
{
    const int sx = l.scale, sy = scaleYOf(l);
    const auto mask = textMask(text);
    // The mask has glyphRows rows even for empty text, so mask[0] exists; the width is then 0 and
    // nothing gets drawn.
    const int mw = static_cast<int>(mask[0].size());
    const int W = mw * sx, H = glyphRows * sy;
    // Work in a frame with a margin of one pixel for the outline and room
    // for the shadow: (px, py) of the glyph area is (px + 1, py + 1) here.
    const int FW = W + 2 + l.shadowDx, FH = H + 2 + l.shadowDy;
    std::vector<char> ink(static_cast<size_t>(FW) * FH, 0), body(ink.size(), 0);
    auto idx = [&](int fx, int fy) { return static_cast<size_t>(fy) * FW + fx; };
    // Integer division repeats each font pixel: at scale 3, px 0 to 2 all read mask column 0.
    for (int py = 0; py < H; ++py)
        for (int px = 0; px < W; ++px)
            if (mask[py / sy][px / sx])
                ink[idx(px + 1, py + 1)] = 1;
    const bool outlined = l.outline.a > 0;
    for (int fy = 0; fy < FH; ++fy)
        for (int fx = 0; fx < FW; ++fx) {
            // A pixel belongs to the body if it is ink or, when outlined, if one of its eight
            // neighbours is, so diagonal corners are covered too. Without an outline the body
            // equals the ink.
            bool b = ink[idx(fx, fy)];
            for (int oy = -1; oy <= 1 && outlined && !b; ++oy)
                for (int ox = -1; ox <= 1 && !b; ++ox) {
                    int ax = fx + ox, ay = fy + oy;
                    // The bounds tests come before the lookup because ax = -1 would index into the
                    // previous row.
                    b = ax >= 0 && ay >= 0 && ax < FW && ay < FH && ink[idx(ax, ay)];
                }
            body[idx(fx, fy)] = b;
        }
    // Takes the margin off again: frame (1, 1) lands on (x, y), and the outline may reach x - 1
    // and y - 1.
    auto plot = [&](int fx, int fy, const Color& col) { c.blend(x + fx - 1, y + fy - 1, col); };
    if (l.shadow.a > 0)
        for (int fy = 0; fy < FH; ++fy)
            for (int fx = 0; fx < FW; ++fx) {
                int bx = fx - l.shadowDx, by = fy - l.shadowDy;
                // The shadow is the body moved by the offsets, painted only where the body itself
                // is absent, so it never tints the letters. With offsets of zero or more, bx and
                // by can only leave the frame at the low end.
                if (!body[idx(fx, fy)] && bx >= 0 && by >= 0 && body[idx(bx, by)])
                    plot(fx, fy, l.shadow);
            }
    for (int fy = 0; fy < FH; ++fy)
        for (int fx = 0; fx < FW; ++fx) {
            if (!body[idx(fx, fy)])
                continue;
            if (!ink[idx(fx, fy)]) {
                plot(fx, fy, l.outline);
                continue;
            }
            // Ink occupies frame rows 1 to H, so t runs from 0 to 1: with H = 21, row 11 gives
            // 0.5.
            double t = H > 1 ? static_cast<double>(fy - 1) / (H - 1) : 0.0;
            // The bevel blends over this fill, so it must come second. Its look at row fy - 1
            // stays inside the frame because ink never lies in row 0.
            plot(fx, fy, mix(l.top, l.bottom, t));
            // A light edge where the block has no ink above it.
            if (l.bevel.a > 0 && !ink[idx(fx, fy - 1)])
                plot(fx, fy, l.bevel);
        }
}

int drawTextCentred(Canvas& c, const std::string& text, int x0, int y0, int x1, int y1,
                    const Lettering& l)
{
    // The + 1 rounds an odd remainder up: lettering 7 wide in a box of 10 starts 2 in and leaves 1
    // on the right. Outline and shadow are not counted.
    int x = x0 + (x1 - x0 - letteringWidth(text, l) + 1) / 2;
    int y = y0 + (y1 - y0 - letteringHeight(l) + 1) / 2;
    drawText(c, text, x, y, l);
    return x;
}
