// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "canvas.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <map>

// Colours are held as doubles with alpha kept apart from red, green and blue, and pixels stay in
// that form until a picture is written. Shapes reach the canvas through paintShape, which turns
// sample hits into a coverage that Canvas::blend mixes in; set and its callers replace pixels
// outright. Both PNG writers round each channel with to8, build a table of row pointers and hand
// it to writePngRows, which alone talks to libpng.
Color rgb(unsigned hex, double alpha)
{
    return Color{((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0,
                 alpha};
}

double clamp01(double v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// t is not clamped: values outside 0 to 1 extrapolate past a or b. Alpha is interpolated like the
// other channels, without weighting the colours by it.
Color mix(const Color& a, const Color& b, double t)
{
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t};
}

Color withAlpha(const Color& c, double alpha)
{
    return Color{c.r, c.g, c.b, alpha};
}

Canvas::Canvas(int width, int height, Color fill)
    : w(width), h(height), px(static_cast<size_t>(width) * height, fill)
{
}

// Draws c over the pixel, weighting each colour by its share of the combined alpha oa. Opaque
// white at coverage 0.5 over opaque black gives oa 1 and channels 0.5; over a fully transparent
// pixel it gives oa 0.5 and channels 1, so the colour hidden there does not bleed in.
void Canvas::blend(int x, int y, const Color& c, double coverage)
{
    if (!inside(x, y))
        return;
    Color& d = at(x, y);
    double sa = clamp01(c.a * coverage);
    if (sa <= 0)
        return;
    double da = d.a;
    double oa = sa + da * (1 - sa);
    if (oa <= 0) {
        d = Color{0, 0, 0, 0};
        return;
    }
    d.r = (c.r * sa + d.r * da * (1 - sa)) / oa;
    d.g = (c.g * sa + d.g * da * (1 - sa)) / oa;
    d.b = (c.b * sa + d.b * da * (1 - sa)) / oa;
    d.a = oa;
}

// Overwrites alpha too, unlike blend. The bounds test here is what lets fillRect and paste run
// over the canvas's edges.
void Canvas::set(int x, int y, const Color& c)
{
    if (inside(x, y))
        at(x, y) = c;
}

void Canvas::fillRect(int x, int y, int rw, int rh, const Color& c)
{
    for (int j = y; j < y + rh; ++j)
        for (int i = x; i < x + rw; ++i)
            set(i, j, c);
}

void Canvas::blendRect(int x, int y, int rw, int rh, const Color& c)
{
    for (int j = y; j < y + rh; ++j)
        for (int i = x; i < x + rw; ++i)
            blend(i, j, c);
}

// Transparent source pixels erase what lies under them; blendOver leaves it showing.
void Canvas::paste(const Canvas& src, int x, int y)
{
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i)
            set(x + i, y + j, src.at(i, j));
}

void Canvas::blendOver(const Canvas& src, int x, int y)
{
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i)
            blend(x + i, y + j, src.at(i, j));
}

// Parts of the area outside this canvas keep the new canvas's default fill: crop(-2, 0, 5, 1)
// leaves columns 0 and 1 unset.
Canvas Canvas::crop(int x, int y, int cw, int ch) const
{
    Canvas out(cw, ch);
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i)
            if (inside(x + i, y + j))
                out.at(i, j) = at(x + i, y + j);
    return out;
}

// Tests ss x ss points per pixel over the half-open box, but asks shade only once, at the pixel's
// centre, which may itself lie outside the shape. ss must be at least 1, as the hits are divided
// by its square.
void paintShape(Canvas& c, int x0, int y0, int x1, int y1,
                const std::function<bool(double, double)>& in,
                const std::function<Color(double, double)>& shade, int ss, int levels)
{
    const int samples = ss * ss;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx)
                    if (in(x + (sx + 0.5) / ss, y + (sy + 0.5) / ss))
                        ++hits;
            double coverage = static_cast<double>(hits) / samples;
            // With ss 4 and levels 4, 5 hits of 16 give 56 / 32 = 1, coverage 0.25; 6 hits give 64
            // / 32 = 2, coverage 0.5; a single hit gives 0 and the pixel is left alone.
            if (levels > 0) // nearest step, in integers so no rounding differs
                coverage =
                    static_cast<double>((2 * hits * levels + samples) / (2 * samples)) / levels;
            if (coverage > 0)
                c.blend(x, y, shade(x + 0.5, y + 0.5), coverage);
        }
}

bool inRoundRect(double px, double py, double x, double y, double w, double h, double r)
{
    if (px < x || py < y || px >= x + w || py >= y + h)
        return false;
    // The nearest point of the rectangle inset by r; only near a corner do both coordinates
    // differ. For a 10 x 10 box at 0,0 with r 3, (1, 1) is measured from (3, 3): 8 <= 9, inside. r
    // must not exceed half of either side, or the two limits cross.
    double cx = px < x + r ? x + r : (px > x + w - r ? x + w - r : px);
    double cy = py < y + r ? y + r : (py > y + h - r ? y + h - r : py);
    double dx = px - cx, dy = py - cy;
    return dx * dx + dy * dy <= r * r;
}

double sinTurns(double t)
{
    t -= std::floor(t); // [0, 1)
    if (t >= 0.5)
        t -= 1.0; // [-0.5, 0.5)
    // Folds the outer quarters onto [-0.25, 0.25], where the series is accurate: 0.4 becomes 0.1,
    // and 0.7, already -0.3, becomes -0.2, each with the same sine.
    if (t > 0.25)
        t = 0.5 - t;
    else if (t < -0.25)
        t = -0.5 - t;
    const double x = t * 6.283185307179586;
    const double x2 = x * x;
    // Taylor series to x^13; on [-pi/2, pi/2] the error is below 1e-9.
    double term = x, sum = x;
    for (int n = 1; n <= 6; ++n) {
        term = -term * x2 / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double cosTurns(double t)
{
    return sinTurns(t + 0.25);
}

// Clamping first keeps the cast within 0 to 255, and adding 0.5 rounds to nearest: 0.5 becomes
// 128.
static png_byte to8(double v)
{
    return static_cast<png_byte>(static_cast<int>(clamp01(v) * 255.0 + 0.5));
}

namespace {

// The PNG writer's common part: one picture of `colourType` from finished
// rows, with `palette` for a paletted one.
bool writePngRows(const std::string& path, int w, int h, int colourType,
                  const std::vector<png_bytep>& rows, const std::vector<png_color>& palette)
{
    // Opening truncates an existing file, so a later failure leaves it incomplete.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        std::fprintf(stderr, "%s: libpng could not start\n", path.c_str());
        png_destroy_write_struct(&png, nullptr);
        std::fclose(f);
        return false;
    }
    // libpng reports errors by jumping back here, so this must precede the writing calls. The jump
    // skips destructors: create no C++ objects that need one between here and the end of the
    // writing.
    if (setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "%s: libpng failed to write\n", path.c_str());
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    // Fixed compression settings and no time or text chunks: the same
    // pixels always give the same bytes with the same libpng and zlib.
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    png_set_compression_strategy(png, 0);
    png_set_filter(png, PNG_FILTER_TYPE_BASE,
                   PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP | PNG_FILTER_AVG |
                       PNG_FILTER_PAETH);
    png_set_IHDR(png, info, w, h, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // The rows point into the caller's pixel buffer, which must live until png_write_png returns.
    png_set_rows(png, info, const_cast<png_bytepp>(rows.data()));
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, so a full disk can first show here.
    if (std::fclose(f) != 0) {
        std::perror(path.c_str());
        return false;
    }
    return true;
}

} // namespace

// Without alpha, the colour is stored as it stands and the pixel's transparency is dropped, not
// blended with a background.
bool writePng(const Canvas& c, const std::string& path, bool alpha)
{
    const int channels = alpha ? 4 : 3;
    std::vector<png_byte> data(static_cast<size_t>(c.w) * c.h * channels);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const Color& p = c.at(x, y);
            png_byte* o = &data[(static_cast<size_t>(y) * c.w + x) * channels];
            // Fully transparent pixels are stored as transparent black, so
            // colour left under them never reaches the file.
            bool clear = alpha && to8(p.a) == 0;
            o[0] = clear ? 0 : to8(p.r);
            o[1] = clear ? 0 : to8(p.g);
            o[2] = clear ? 0 : to8(p.b);
            if (alpha)
                o[3] = to8(p.a);
        }
    std::vector<png_bytep> rows(c.h);
    for (int y = 0; y < c.h; ++y)
        rows[y] = &data[static_cast<size_t>(y) * c.w * channels];
    return writePngRows(path, c.w, c.h, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, rows, {});
}

// Palette entries follow the order in which colours first appear, row by row. Refusals come before
// the file is opened, so they leave an existing file untouched.
bool writePalettedPng(const Canvas& c, const std::string& path)
{
    std::vector<png_color> palette;
    std::map<unsigned, png_byte> index; // 0xRRGGBB -> palette entry
    std::vector<png_byte> data(static_cast<size_t>(c.w) * c.h);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const Color& p = c.at(x, y);
            if (to8(p.a) != 255) {
                std::fprintf(stderr, "%s: pixel %d,%d is not opaque\n", path.c_str(), x, y);
                return false;
            }
            const png_color col{to8(p.r), to8(p.g), to8(p.b)};
            // Built from rounded channels, so colours that differ only below 8-bit precision share
            // one entry.
            const unsigned key = static_cast<unsigned>(col.red) << 16 | col.green << 8 | col.blue;
            auto found = index.find(key);
            if (found == index.end()) {
                // Tested only for a new colour, so exactly maxPaletteColours passes. The limit
                // must stay within 256, since an index is one byte.
                if (static_cast<int>(palette.size()) == maxPaletteColours) {
                    std::fprintf(stderr, "%s: more than %d colours (pixel %d,%d is colour %06x)\n",
                                 path.c_str(), maxPaletteColours, x, y, key);
                    return false;
                }
                // Takes the size before push_back, so the first colour gets index 0.
                found = index.emplace(key, static_cast<png_byte>(palette.size())).first;
                palette.push_back(col);
            }
            data[static_cast<size_t>(y) * c.w + x] = found->second;
        }
    std::vector<png_bytep> rows(c.h);
    for (int y = 0; y < c.h; ++y)
        rows[y] = &data[static_cast<size_t>(y) * c.w];
    return writePngRows(path, c.w, c.h, PNG_COLOR_TYPE_PALETTE, rows, palette);
}
