// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// img/game.png: the court, 320 x 240. The ball bounces between rows 12 and
// 228, so the top wall ends on row 11 and the bottom wall starts on row 229.
// The scores are drawn in black at the top, from x 112 on the left and up to
// x 208 on the right, over rows 0 to 16: a light scoreboard sits there.
#include "art.h"
#include "court.h"

namespace {

constexpr int topWallRow = ballTopLimit - 1;   // last row of the top wall
constexpr int bottomWallRow = ballBottomLimit; // first row of the bottom wall
// Anti-aliased edges are drawn in four steps of coverage, so that the court
// holds no more than 256 colours and loads as a paletted picture.
constexpr int edgeLevels = 4;

void paintCentreMarks(Canvas& c)
{
    const Color line = rgb(pal::courtLine, 0.5);
    // Dashed centre line over columns 159 and 160.
    for (int y = 22; y < bottomWallRow - 3; ++y)
        if ((y - 22) % 10 < 6)
            c.blendRect(159, y, 2, 1, line);
    // Centre circle round the serve spot.
    auto ring = [](double px, double py) {
        double dx = px - courtMiddleX, dy = py - courtMiddleY;
        double d2 = dx * dx + dy * dy;
        return d2 <= 30.0 * 30.0 && d2 >= 28.7 * 28.7;
    };
    paintShape(
        c, 125, 85, 196, 156, ring, [&](double, double) { return line; }, 4, edgeLevels);
    c.blendRect(158, 119, 4, 2, rgb(pal::courtLine, 0.6));
    // Service lines in front of both paddles.
    for (int y = topWallRow + 3; y < bottomWallRow - 1; ++y) {
        c.blend(14, y, rgb(pal::courtLine, 0.18));
        c.blend(305, y, rgb(pal::courtLine, 0.18));
    }
}

void paintScoreboard(Canvas& c)
{
    // A light board hanging from the top wall, rows 0..17, columns 100..219.
    const int x0 = 100, x1 = 220, y1 = 18;
    // Shadow on the floor first.
    auto shadowIn = [&](double px, double py) {
        return inRoundRect(px, py, x0 + 1, -6, x1 - x0, y1 + 8, 5);
    };
    paintShape(
        c, x0, 0, x1 + 2, y1 + 3, shadowIn, [](double, double) { return rgb(0x000000, 0.35); }, 4,
        edgeLevels);
    auto edgeIn = [&](double px, double py) {
        return inRoundRect(px, py, x0, -6, x1 - x0, y1 + 6, 5);
    };
    paintShape(
        c, x0, 0, x1, y1, edgeIn, [](double, double) { return rgb(pal::wallEdge); }, 4, edgeLevels);
    auto faceIn = [&](double px, double py) {
        return inRoundRect(px, py, x0 + 1, -6, x1 - x0 - 2, y1 + 5, 4);
    };
    paintShape(
        c, x0, 0, x1, y1, faceIn,
        [&](double, double py) { return mix(rgb(pal::board), rgb(0xe8dcc0), clamp01(py / y1)); }, 4,
        edgeLevels);
    // Each side's colour next to its score, darkening downwards in five
    // bands of two rows.
    auto pill = [&](int px, unsigned colour, unsigned dark) {
        auto in = [&](double sx, double sy) { return inRoundRect(sx, sy, px, 3, 5, 10, 2.5); };
        paintShape(
            c, px, 3, px + 5, 13, in,
            [&](double, double sy) {
                const int band = (static_cast<int>(sy) - 3) / 2; // 0..4
                return mix(rgb(colour), rgb(dark), (2 * band + 1) / 10.0);
            },
            4, edgeLevels);
    };
    pill(104, pal::amber, pal::amberDark);
    pill(211, pal::cyan, pal::cyanDark);
    // A small divider between the two scores.
    c.fillRect(157, 7, 6, 2, rgb(pal::ink));
}

} // namespace

Canvas drawCourt()
{
    Canvas c(screenWidth, screenHeight);
    paintFloor(c, 0, 0, screenWidth, screenHeight, courtMiddleX, courtMiddleY);
    paintCentreMarks(c);
    paintTopWall(c, topWallRow);
    paintBottomWall(c, bottomWallRow);
    paintScoreboard(c);
    return c;
}
