// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Pieces that several pictures share: floor, walls, paddles and balls.
#include "art.h"

#include <cmath>

namespace {

// A small fixed hash, so that bricks vary in tone the same way every run.
unsigned hash2(int a, int b)
{
    unsigned h = static_cast<unsigned>(a) * 0x9e3779b1u ^ static_cast<unsigned>(b) * 0x85ebca77u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h;
}

Color brickTone(int col, int course)
{
    unsigned h = hash2(col, course);
    Color base = (h & 1) ? rgb(pal::brick) : rgb(pal::brickAlt);
    // One of six tones, 0..1 in fifths: the walls stay within the court's 256 colours.
    double t = ((((h >> 4) & 15) * 5 + 7) / 15) / 5.0;
    return mix(base, rgb(0xf4e8c8), t * 0.35);
}

// One wall row band: courses of 4-row bricks, 16 wide, mortar between,
// every other course shifted by half a brick. `phase` picks the mortar row.
Color wallPixel(int x, int y, int phase)
{
    int r = ((y + phase) % 5 + 5) % 5;
    int course = (y + phase) / 5;
    if (r == 4)
        return rgb(pal::mortar);
    int shift = (course & 1) ? 8 : 0;
    int bx = x + shift;
    if (bx % 16 == 15)
        return rgb(pal::mortar);
    Color c = brickTone(bx / 16, course);
    if (r == 0)
        c = mix(c, rgb(0xffffff), 0.35); // light on each brick's top
    if (r == 3 || bx % 16 == 14)
        c = mix(c, rgb(pal::mortar), 0.3); // and shade on its lower right
    return c;
}

} // namespace

void paintFloor(Canvas& c, int x0, int y0, int x1, int y1, double cx, double cy)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            bool light = (((x - static_cast<int>(cx) + 320) / 16) +
                          ((y - static_cast<int>(cy) + 240) / 16)) %
                         2;
            Color col = rgb(light ? pal::floorA : pal::floorB);
            double dx = (x + 0.5 - cx) / 210.0, dy = (y + 0.5 - cy) / 160.0;
            double d = dx * dx + dy * dy;
            double k = 1.08 - 0.45 * d;
            if (k < 0.55)
                k = 0.55;
            // In steps of 0.02 (under two levels of the brightest channel):
            // a smooth falloff from few enough shades to keep the court paletted.
            k = 0.55 + static_cast<int>((k - 0.55) / 0.02 + 0.5) * 0.02;
            col.r *= k;
            col.g *= k;
            col.b *= k;
            c.set(x, y, col);
        }
}

void paintTopWall(Canvas& c, int bottomRow)
{
    for (int y = 0; y <= bottomRow; ++y)
        for (int x = 0; x < c.w; ++x) {
            Color col;
            if (y == bottomRow)
                col = rgb(pal::wallEdge);
            else if (y == bottomRow - 1)
                col = mix(rgb(pal::mortar), rgb(pal::wallEdge), 0.35);
            else
                col = wallPixel(x, y, 1);
            c.set(x, y, col);
        }
    // The wall's shadow on the floor below it.
    c.blendRect(0, bottomRow + 1, c.w, 1, rgb(0x000000, 0.35));
    c.blendRect(0, bottomRow + 2, c.w, 1, rgb(0x000000, 0.15));
}

void paintBottomWall(Canvas& c, int topRow)
{
    for (int y = topRow; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            Color col;
            if (y == topRow)
                col = rgb(pal::wallLip);
            else if (y == c.h - 1)
                col = mix(wallPixel(x, y, 5 - (topRow + 1) % 5), rgb(pal::wallEdge), 0.5);
            else
                col = wallPixel(x, y, 5 - (topRow + 1) % 5);
            c.set(x, y, col);
        }
    c.blendRect(0, topRow - 1, c.w, 1, rgb(0x000000, 0.25));
}

void drawPaddle(Canvas& c, int x, int y, int side)
{
    const Color base = rgb(side == 0 ? pal::amber : pal::cyan);
    const Color light = rgb(side == 0 ? pal::amberLight : pal::cyanLight);
    const Color dark = rgb(side == 0 ? pal::amberDark : pal::cyanDark);
    const Color capBase = rgb(0xd8dde4), capLight = rgb(0xffffff), capDark = rgb(0x6d7886);
    const double W = 11, H = 50, R = 5.5;
    auto in = [&](double px, double py) { return inRoundRect(px, py, x, y, W, H, R); };
    auto shade = [&](double px, double py) {
        double lx = px - x, ly = py - y;
        // A rod lit from the upper left: brightness across its width.
        double n = (lx - W / 2) / (W / 2); // -1..1
        double lit = std::sqrt(clamp01(1 - n * n)) * (1 - 0.35 * n);
        bool cap = ly < 6 || ly >= H - 6;
        Color b = cap ? capBase : base, l = cap ? capLight : light, d = cap ? capDark : dark;
        Color col = lit > 0.8 ? mix(b, l, (lit - 0.8) / 0.35) : mix(d, b, lit / 0.8);
        // Grooves that set the caps off the core.
        if ((ly >= 5 && ly < 6) || (ly >= H - 6 && ly < H - 5))
            col = mix(col, rgb(0x000000), 0.45);
        // Fine ribs along the core.
        if (!cap && static_cast<int>(ly) % 4 == 1)
            col = mix(col, d, 0.25);
        // A dark rim so the paddle reads on any floor.
        double ex = std::fabs(lx - W / 2) - (W / 2 - 1);
        if (ex > 0)
            col = mix(col, d, 0.6);
        return col;
    };
    paintShape(c, x, y, x + 11, y + 50, in, shade, 6);
}

void drawBall(Canvas& c, int x, int y, int style)
{
    const double R = 6.0, cx = x + 6.0, cy = y + 6.0;
    auto in = [&](double px, double py) {
        double dx = px - cx, dy = py - cy;
        return dx * dx + dy * dy <= R * R;
    };
    auto shade = [&](double px, double py) {
        double nx = (px - cx) / R, ny = (py - cy) / R;
        double rr = nx * nx + ny * ny;
        if (rr > 1)
            rr = 1;
        double nz = std::sqrt(1 - rr);
        // Light from the upper left, towards the viewer.
        const double lx = -0.48, ly = -0.6, lz = 0.64;
        double diff = clamp01(nx * lx + ny * ly + nz * lz);
        double hx = lx, hy = ly, hz = lz + 1; // half vector
        double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
        double specular = clamp01((nx * hx + ny * hy + nz * hz) / hn);
        specular = specular * specular;
        specular = specular * specular;
        specular = specular * specular;
        specular = specular * specular; // ^16

        // The surface point, turned a little so the patterns sit at an angle.
        const double ca = 0.9397, sa = 0.342; // 20 degrees about the view axis
        double sx = nx * ca - ny * sa, sy = nx * sa + ny * ca, sz = nz;
        const double cb = 0.9397, sb = 0.342; // 20 degrees about the x axis
        double ty = sy * cb - sz * sb, tz = sy * sb + sz * cb;
        sy = ty;
        sz = tz;

        Color base;
        switch (style) {
        case 0: // pearl
            base = rgb(0xf2f0ea);
            break;
        case 1: { // basketball: orange with seams along two great circles
            base = rgb(0xf2801e);
            if (std::fabs(sx) < 0.1 || std::fabs(sy) < 0.1)
                base = rgb(0x4a1c06);
            break;
        }
        case 2: { // tennis ball: yellow-green with a white curved seam
            base = rgb(0xc8e62a);
            double seam = ny - 0.3 + 0.85 * nx * nx;
            if (std::fabs(seam) < 0.13)
                base = rgb(0xfcfcf2);
            break;
        }
        default: { // checkered: red and white squares
            int cells = static_cast<int>(std::floor((sx + 1) * 1.6)) +
                        static_cast<int>(std::floor((sy + 1) * 1.6)) +
                        static_cast<int>(std::floor((sz + 1) * 1.2));
            base = (cells & 1) ? rgb(0xe8283c) : rgb(0xf6f2f2);
            break;
        }
        }
        double k = 0.28 + 0.82 * diff;
        Color col{base.r * k, base.g * k, base.b * k, 1};
        col = mix(col, rgb(0xffffff), specular * 0.9);
        // Darken the limb a little so the edge reads against light walls.
        double limb = rr * rr * rr;
        col = mix(col, rgb(0x0a0f18), limb * 0.45);
        return col;
    };
    paintShape(c, x, y, x + 12, y + 12, in, shade, 6);
}
