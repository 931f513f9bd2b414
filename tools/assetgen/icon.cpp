// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The application icon: the court in a rounded square, drawn from shapes in
// units of 1/48 of the icon, so every size is drawn rather than scaled.
#include "art.h"

#include <cmath>

Canvas drawIcon(int size)
{
    Canvas c(size, size);
    const double u = size / 48.0;
    const int ss = size < 64 ? 8 : 4;
    auto inIcon = [&](double px, double py) {
        return inRoundRect(px, py, 0.5 * u, 0.5 * u, 47 * u, 47 * u, 9 * u);
    };
    auto box = [&](double x0, double y0, double x1, double y1) {
        return [=](double px, double py) {
            return px >= x0 * u && px < x1 * u && py >= y0 * u && py < y1 * u && inIcon(px, py);
        };
    };
    auto flat = [](Color col) { return [col](double, double) { return col; }; };

    // Floor with a soft light in the middle.
    paintShape(
        c, 0, 0, size, size, inIcon,
        [&](double px, double py) {
            double dx = (px / u - 24) / 30, dy = (py / u - 24) / 30;
            double k = 1.15 - 0.6 * (dx * dx + dy * dy);
            Color f = rgb(pal::floorA);
            return Color{f.r * k, f.g * k, f.b * k, 1};
        },
        ss);
    // Walls: cream bands with a dark edge towards the court.
    paintShape(
        c, 0, 0, size, size, box(0, 0, 48, 7.5),
        [&](double, double py) {
            return mix(rgb(pal::wallLip), rgb(pal::brickAlt), clamp01(py / (7.5 * u)));
        },
        ss);
    paintShape(c, 0, 0, size, size, box(0, 7.5, 48, 8.5), flat(rgb(pal::wallEdge)), ss);
    paintShape(
        c, 0, 0, size, size, box(0, 40.5, 48, 48),
        [&](double, double py) {
            return mix(rgb(pal::wallLip), rgb(pal::brickAlt), clamp01((py / u - 40.5) / 7.5));
        },
        ss);
    paintShape(c, 0, 0, size, size, box(0, 39.5, 48, 40.5), flat(rgb(0x000000, 0.35)), ss);
    // Mortar joints, only where there is room to show them: two courses of
    // bricks in each wall, every other course shifted by half a brick.
    if (size >= 96) {
        const Color m = rgb(pal::mortar);
        paintShape(c, 0, 0, size, size, box(0, 3.6, 48, 4.2), flat(m), ss);
        paintShape(c, 0, 0, size, size, box(0, 43.8, 48, 44.4), flat(m), ss);
        for (int k = 0; k < 7; ++k) {
            double x = 8 * k;
            paintShape(c, 0, 0, size, size, box(x + 3.7, 0, x + 4.3, 3.6), flat(m), ss);
            paintShape(c, 0, 0, size, size, box(x - 0.3, 4.2, x + 0.3, 7.5), flat(m), ss);
            paintShape(c, 0, 0, size, size, box(x + 3.7, 40.5, x + 4.3, 43.8), flat(m), ss);
            paintShape(c, 0, 0, size, size, box(x - 0.3, 44.4, x + 0.3, 48), flat(m), ss);
        }
    }
    // Dashed centre line.
    for (int k = 0; k < 6; ++k) {
        double y = 10.5 + 5 * k;
        paintShape(c, 0, 0, size, size, box(23.4, y, 24.6, y + 3), flat(rgb(pal::courtLine, 0.55)),
                   ss);
    }
    // Paddles: amber on the left, cyan on the right.
    auto paddle = [&](double x, double y, unsigned base, unsigned light, unsigned dark) {
        auto in = [=](double px, double py) {
            return inRoundRect(px, py, x * u, y * u, 4.5 * u, 15 * u, 2.25 * u);
        };
        paintShape(
            c, 0, 0, size, size, in,
            [=](double px, double) {
                double n = (px / u - x - 2.25) / 2.25;
                double lit = std::sqrt(clamp01(1 - n * n)) * (1 - 0.35 * n);
                return lit > 0.8 ? mix(rgb(base), rgb(light), (lit - 0.8) / 0.35)
                                 : mix(rgb(dark), rgb(base), lit / 0.8);
            },
            ss);
    };
    paddle(4, 13, pal::amber, pal::amberLight, pal::amberDark);
    paddle(39.5, 21, pal::cyan, pal::cyanLight, pal::cyanDark);
    // The ball, with a fading trail from the left paddle.
    const double bx = 29, by = 17, br = 3.6;
    for (int k = 1; k <= 3; ++k) {
        double tx = bx - 4.2 * k, ty = by + 1.4 * k, tr = br - 0.6 * k;
        auto in = [=](double px, double py) {
            double dx = px / u - tx, dy = py / u - ty;
            return dx * dx + dy * dy <= tr * tr;
        };
        paintShape(c, 0, 0, size, size, in, flat(rgb(0xf2f0ea, 0.45 - 0.12 * k)), ss);
    }
    auto ball = [=](double px, double py) {
        double dx = px / u - bx, dy = py / u - by;
        return dx * dx + dy * dy <= br * br;
    };
    paintShape(
        c, 0, 0, size, size, ball,
        [=](double px, double py) {
            double nx = (px / u - bx) / br, ny = (py / u - by) / br;
            double rr = clamp01(nx * nx + ny * ny);
            double nz = std::sqrt(1 - rr);
            double diff = clamp01(-0.48 * nx - 0.6 * ny + 0.64 * nz);
            double k = 0.35 + 0.75 * diff;
            Color b = rgb(0xf2f0ea);
            return Color{clamp01(b.r * k), clamp01(b.g * k), clamp01(b.b * k), 1};
        },
        ss);
    // A thin dark rim round the whole icon.
    auto rim = [&](double px, double py) {
        return inIcon(px, py) && !inRoundRect(px, py, 0.5 * u + 0.9, 0.5 * u + 0.9, 47 * u - 1.8,
                                              47 * u - 1.8, 9 * u - 0.9);
    };
    paintShape(c, 0, 0, size, size, rim, flat(rgb(0x08131d, 0.8)), ss);
    return c;
}
