// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The pictures of the game: the court, the sprite sheet, the menu with its
// highlight strips, and the application icon. Each function draws one file's
// picture; the pieces they share (floor, walls, paddles, balls) are here too.
#pragma once

#include "canvas.h"

// Colours shared by several pictures (0xRRGGBB).
namespace pal {
constexpr unsigned floorA = 0x15405a;    // court floor, light tiles
constexpr unsigned floorB = 0x123850;    // court floor, dark tiles
constexpr unsigned courtLine = 0x7fb2cf; // centre line and circle
constexpr unsigned brick = 0xe9dab6;     // walls
constexpr unsigned brickAlt = 0xdfcda3;
constexpr unsigned mortar = 0xb9a37d;
constexpr unsigned wallLip = 0xfff6dc;
constexpr unsigned wallEdge = 0x5a4628;
constexpr unsigned board = 0xfbf5e4; // scoreboard and labels
constexpr unsigned ink = 0x16243a;   // dark lettering
constexpr unsigned amber = 0xffae1f; // left side
constexpr unsigned amberLight = 0xffe08a;
constexpr unsigned amberDark = 0xb35c00;
constexpr unsigned cyan = 0x33c8f5; // right side
constexpr unsigned cyanLight = 0xc4f3ff;
constexpr unsigned cyanDark = 0x0a6aa6;
// Menu entries as the background shows them (the test finds them by it).
constexpr unsigned menuEntry = 0xc9d8e6;
// The menu's small hints below the entries.
constexpr unsigned menuHint = 0x9fbfd6;
} // namespace pal

// The court floor over [x0, x1) x [y0, y1), darkening away from (cx, cy).
void paintFloor(Canvas& c, int x0, int y0, int x1, int y1, double cx, double cy);
// Brick walls: the top one over rows [0, bottomRow], the bottom one from topRow down.
void paintTopWall(Canvas& c, int bottomRow);
void paintBottomWall(Canvas& c, int topRow);

// A paddle (11 x 50) with its top left at (x, y); side 0 is the left paddle.
void drawPaddle(Canvas& c, int x, int y, int side);
// Ball style 0..3 (12 x 12) with its top left at (x, y).
void drawBall(Canvas& c, int x, int y, int style);

Canvas drawCourt();
Canvas drawSprites();
Canvas drawMenu();
// The three highlighted entries, drawn over the matching parts of `menu`.
Canvas drawMenuOpts(const Canvas& menu);
Canvas drawIcon(int size);
