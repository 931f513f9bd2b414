// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// img/menu.png (320 x 240) and img/menu-opts.png. The menu copies strip i of
// menu-opts.png, rows [33i, 33i + 16) (the last strip down to the bottom of
// the picture), to x 63, y 78 + 33i of the screen, and erases it again by
// copying the background back: the entries of menu.png sit exactly under
// their strips.
#include "art.h"
#include "court.h"
#include "pixelfont.h"

#include <string>

namespace {

constexpr int stripX = 63;  // where the strips are drawn
constexpr int stripW = 194; // columns 63..256, centred on the screen
constexpr int stripH = 16;
constexpr int stripPitch = 33; // rows between entries, on screen and in the strips
constexpr int firstEntryY = 78;
const char* const entries[3] = {"ONE PLAYER", "TWO PLAYERS", "QUIT"};

int entryY(int i)
{
    return firstEntryY + stripPitch * i;
}

Lettering entryLettering(unsigned fill, unsigned shadow, double shadowAlpha)
{
    Lettering l;
    l.scale = 2;
    l.top = rgb(fill);
    l.bottom = rgb(fill);
    l.shadow = rgb(shadow, shadowAlpha);
    return l;
}

void drawEntryText(Canvas& c, int x, int y, int i, const Lettering& l)
{
    drawTextCentred(c, entries[i], x, y + 1, x + stripW, y + stripH - 1, l);
}

void drawTitle(Canvas& c)
{
    Lettering t;
    t.scale = 6;
    t.scaleY = 6;
    t.top = rgb(0xfff27a);
    t.bottom = rgb(0xff7a12);
    t.outline = rgb(0x2a1000);
    t.shadow = rgb(0x050d16, 0.7);
    t.shadowDx = 3;
    t.shadowDy = 3;
    t.bevel = rgb(0xffffff, 0.55);
    drawTextCentred(c, "QUORVEL", 0, 18, 320, 18 + 42, t);
    // A thin rule under the title in both side colours.
    c.fillRect(37, 66, 123, 2, rgb(pal::amber));
    c.fillRect(160, 66, 123, 2, rgb(pal::cyan));
}

// The free area below the entries' panel and above the bottom wall, clear
// of the paddles: the hints lie in it, three rows of small lettering.
constexpr int hintsLeft = 14;
constexpr int hintsRight = 306;
constexpr int ballsRowY = 176; // the ball styles beside "TAB: BALL STYLE"
constexpr int sidesRowY = 192; // each side's name, over its keys
constexpr int sideKeysRowY = 201;
constexpr int menuKeysRowY = 216; // the menu's own keys
constexpr int leftColumnX = 88;   // centres of the two sides' columns
constexpr int rightColumnX = 232;
constexpr int columnW = 140;

Lettering hintLettering(unsigned fill)
{
    Lettering small;
    small.scale = 1;
    small.top = rgb(fill);
    small.bottom = rgb(fill);
    small.shadow = rgb(0x000000, 0.5);
    return small;
}

void drawHint(Canvas& c, const std::string& text, int centreX, int y, unsigned fill)
{
    drawTextCentred(c, text, centreX - columnW / 2, y, centreX + columnW / 2, y + glyphRows,
                    hintLettering(fill));
}

void drawHints(Canvas& c)
{
    const Lettering small = hintLettering(pal::menuHint);
    const std::string tab = "TAB: BALL STYLE";
    const int ballsW = 4 * 12 + 3 * 4;
    const int total = letteringWidth(tab, small) + 8 + ballsW;
    int x = (320 - total) / 2;
    drawText(c, tab, x, ballsRowY + 3, small);
    for (int n = 0; n < 4; ++n)
        drawBall(c, x + letteringWidth(tab, small) + 8 + 16 * n, ballsRowY, n);
    // Each side's keys under its own paddle's colour: the left side's
    // column on the left, the right side's (a second player's) on the right.
    drawHint(c, "LEFT PADDLE", leftColumnX, sidesRowY, pal::amber);
    drawHint(c, "UP / DOWN", leftColumnX, sideKeysRowY, pal::amberLight);
    drawHint(c, "RIGHT PADDLE", rightColumnX, sidesRowY, pal::cyan);
    drawHint(c, "SPACE / LEFT ALT", rightColumnX, sideKeysRowY, pal::cyanLight);
    drawTextCentred(c, "MENU: UP/DOWN, RETURN    GAME: ESC TO LEAVE", hintsLeft, menuKeysRowY,
                    hintsRight, menuKeysRowY + glyphRows, small);
}

} // namespace

Canvas drawMenu()
{
    Canvas c(screenWidth, screenHeight);
    paintFloor(c, 0, 0, screenWidth, screenHeight, courtMiddleX, 130);
    paintTopWall(c, ballTopLimit - 1);
    paintBottomWall(c, ballBottomLimit);
    drawPaddle(c, 1, 95, 0);
    drawPaddle(c, 307, 95, 1);
    drawTitle(c);
    // A dark panel behind the entries.
    auto panel = [](double px, double py) { return inRoundRect(px, py, 51, 71, 218, 100, 8); };
    paintShape(c, 51, 71, 269, 171, panel, [](double, double) { return rgb(0x04101c, 0.45); });
    for (int i = 0; i < 3; ++i)
        drawEntryText(c, stripX, entryY(i), i, entryLettering(pal::menuEntry, 0x000000, 0.6));
    drawHints(c);
    return c;
}

Canvas drawMenuOpts(const Canvas& menu)
{
    Canvas c(stripW, 2 * stripPitch + stripH);
    for (int i = 0; i < 3; ++i) {
        // Start from the background under the strip, so that whatever the
        // highlight leaves uncovered shows exactly what the menu shows there.
        Canvas strip = menu.crop(stripX, entryY(i), stripW, stripH);
        auto bar = [](double px, double py) {
            return inRoundRect(px, py, 0, 0, stripW, stripH, 5);
        };
        paintShape(strip, 0, 0, stripW, stripH, bar, [](double, double py) {
            double t = py / stripH;
            return mix(rgb(0x7a4200, 0.62), rgb(0x4a2200, 0.75), t);
        });
        strip.blendRect(5, 0, stripW - 10, 1, rgb(pal::amberLight, 0.7));
        strip.blendRect(5, stripH - 1, stripW - 10, 1, rgb(pal::amberDark, 0.8));
        Lettering lit;
        lit.scale = 2;
        lit.top = rgb(0xfff6a0);
        lit.bottom = rgb(0xff9a1a);
        lit.outline = rgb(0x2a1000);
        drawEntryText(strip, 0, 0, i, lit);
        drawText(strip, ">", 7, 1, lit);
        drawText(strip, "<", stripW - 7 - letteringWidth("<", lit), 1, lit);
        c.paste(strip, 0, stripPitch * i);
    }
    return c;
}
