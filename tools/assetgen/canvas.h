// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// A small RGBA drawing surface for the asset generator: straight (not
// premultiplied) colour in doubles, "over" blending, and shapes with
// supersampled edges. Only + - * / and sqrt are used on doubles, so the same
// source draws the same pixels on every IEEE machine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB, opaque unless an alpha is given.
Color rgb(unsigned hex, double alpha = 1.0);
Color mix(const Color& a, const Color& b, double t);
Color withAlpha(const Color& c, double alpha);
double clamp01(double v);

struct Canvas {
    int w = 0, h = 0;
    std::vector<Color> px;

    Canvas() = default;
    Canvas(int width, int height, Color fill = Color{0, 0, 0, 0});

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Color& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    const Color& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }

    // Porter-Duff "over" of c, scaled by coverage, onto the pixel (x, y).
    void blend(int x, int y, const Color& c, double coverage = 1.0);
    void set(int x, int y, const Color& c);

    void fillRect(int x, int y, int rw, int rh, const Color& c);
    void blendRect(int x, int y, int rw, int rh, const Color& c);
    // Copies src's pixels (replacing, not blending) with their top left at (x, y).
    void paste(const Canvas& src, int x, int y);
    void blendOver(const Canvas& src, int x, int y);
    Canvas crop(int x, int y, int cw, int ch) const;
};

// Paints every pixel of the box (x0, y0)-(x1, y1), exclusive, whose area the
// shape `in` covers, by ss x ss samples per pixel; `shade` gives the colour at
// the pixel's centre (coordinates are in pixels, centres at n + 0.5).
// With `levels` > 0 the coverage is rounded to the nearest of 1/levels,
// 2/levels, ..., 1 (pixels nearer 0 are left alone), so the edge is drawn
// from a ramp of `levels` colours instead of one colour per sample count.
void paintShape(Canvas& c, int x0, int y0, int x1, int y1,
                const std::function<bool(double, double)>& in,
                const std::function<Color(double, double)>& shade, int ss = 4, int levels = 0);

// Rounded rectangle [x, x + w) x [y, y + h) with corner radius r.
bool inRoundRect(double px, double py, double x, double y, double w, double h, double r);

// Sine and cosine of an angle in turns (1.0 is a full circle), by range
// reduction and a polynomial: no libm, so every machine gets the same bits.
double sinTurns(double t);
double cosTurns(double t);

// Writes an 8-bit PNG (RGBA, or RGB when `alpha` is false); returns false and
// prints the reason on failure.
bool writePng(const Canvas& c, const std::string& path, bool alpha);

// The most colours a paletted PNG holds.
constexpr int maxPaletteColours = 256;

// Writes an opaque picture as an 8-bit paletted PNG whose palette is exactly
// the picture's colours, in the order they first appear row by row: nothing
// is dithered or reduced. Fails, naming the count, when the picture has more
// than maxPaletteColours colours; the art must be drawn with fewer.
bool writePalettedPng(const Canvas& c, const std::string& path);
