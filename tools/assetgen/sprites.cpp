// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// img/game-sprites.png: every picture of a game in the region the program
// takes it from, as src/sprites.h names them. Of the banners only 320
// columns reach the screen: the game-over banner is drawn centred, from
// x = 160 - w / 2, so its first 14 columns are cut; the winner banners are
// drawn from x = 0, so they show their first 320 columns.
#include "art.h"
#include "court.h"
#include "pixelfont.h"
#include "sprites.h"

#include <string>

namespace {

constexpr int sheetW = 400, sheetH = 160;

// The pieces are drawn at fixed sizes; the regions must have them.
static_assert(leftPaddleClip.w == 11 && leftPaddleClip.h == 50, "drawPaddle draws 11 x 50");
static_assert(rightPaddleClip.w == 11 && rightPaddleClip.h == 50, "drawPaddle draws 11 x 50");
static_assert(firstBallClip.w == 12 && firstBallClip.h == 12, "drawBall draws 12 x 12");
static_assert(gameOverTile.w == 11 && gameOverTile.h == 11, "drawTile draws 11 x 11");
// The game-over banner is drawn centred on the screen.
constexpr int gameOverBannerCut = gameOverBanner.w / 2 - courtMiddleX;

void drawTile(Canvas& c, int x, int y)
{
    // An 11 x 11 tile: a diamond lattice once tiled, in the floor's colours.
    for (int j = 0; j < 11; ++j)
        for (int i = 0; i < 11; ++i) {
            int d = (i > 5 ? i - 5 : 5 - i) + (j > 5 ? j - 5 : 5 - j);
            Color col = rgb(0x0c2233);
            if (d == 5)
                col = rgb(0x1c4763);
            else if (d == 4)
                col = rgb(0x102c40);
            else if (d <= 1)
                col = rgb(0x235a7a);
            c.set(x + i, y + j, col);
        }
}

struct BannerStyle {
    unsigned top, bottom, edge, trim;
    Lettering text;
};

// A banner filling region r, with `words` centred in the columns
// [visible0, visible0 + screenWidth) of the sheet, the part that reaches the
// screen.
void drawBanner(Canvas& c, const SheetRegion& r, int visible0, const std::string& words,
                const BannerStyle& s)
{
    const int x = r.x, y = r.y, w = r.w, h = r.h;
    for (int j = 0; j < h; ++j) {
        Color col = mix(rgb(s.top), rgb(s.bottom), j / (h - 1.0));
        if (j == 0 || j == h - 1)
            col = rgb(s.edge);
        else if (j == 1)
            col = mix(col, rgb(0xffffff), 0.45);
        else if (j == 2 || j == h - 3)
            col = rgb(s.trim);
        else if (j == h - 2)
            col = mix(col, rgb(0x000000), 0.25);
        c.fillRect(x, y + j, w, 1, col);
    }
    // Studs at each end of the visible part, mirrored; as many as fit
    // beside the words.
    const int margin = (screenWidth - letteringWidth(words, s.text)) / 2;
    for (int k = 0; k < 3 && 7 + 8 * k + 5 < margin - 3; ++k) {
        auto stud = [&](int sx) {
            auto in = [&](double px, double py) {
                double dx = px - (sx + 2.0), dy = py - (y + 13.5);
                return dx * dx + dy * dy <= 2.2 * 2.2;
            };
            paintShape(c, sx - 1, y + 10, sx + 6, y + 18, in,
                       [&](double, double) { return rgb(s.trim); });
        };
        stud(visible0 + 7 + 8 * k);
        stud(visible0 + screenWidth - 7 - 8 * k - 4);
    }
    drawTextCentred(c, words, visible0, y + 3, visible0 + screenWidth, y + h - 3, s.text);
}

void drawLabel(Canvas& c, const SheetRegion& r, const std::string& words, unsigned face,
               unsigned faceDark, const Lettering& l)
{
    const int x = r.x, y = r.y, w = r.w, h = r.h;
    auto outer = [&](double px, double py) { return inRoundRect(px, py, x, y, w, h, 6); };
    paintShape(c, x, y, x + w, y + h, outer, [](double, double) { return rgb(pal::ink); });
    auto inner = [&](double px, double py) {
        return inRoundRect(px, py, x + 2, y + 2, w - 4, h - 4, 4);
    };
    paintShape(c, x, y, x + w, y + h, inner, [&](double, double py) {
        return mix(rgb(face), rgb(faceDark), clamp01((py - y - 2) / (h - 4.0)));
    });
    c.blendRect(x + 5, y + 3, w - 10, 1, rgb(0xffffff, 0.5));
    drawTextCentred(c, words, x, y, x + w, y + h, l);
}

} // namespace

Canvas drawSprites()
{
    Canvas c(sheetW, sheetH);
    drawPaddle(c, leftPaddleClip.x, leftPaddleClip.y, 0);
    drawPaddle(c, rightPaddleClip.x, rightPaddleClip.y, 1);
    for (int n = 0; n < ballStyles; ++n)
        drawBall(c, firstBallClip.x + ballStylePitch * n, firstBallClip.y, n);
    drawTile(c, gameOverTile.x, gameOverTile.y);

    Lettering dark;
    dark.scale = 3;
    dark.top = rgb(0x2d4b70);
    dark.bottom = rgb(0x0c1626);
    dark.shadow = rgb(0x000000, 0.28);
    dark.bevel = rgb(0xffffff, 0.3);

    BannerStyle over{0xfff6de, 0xd8c293, 0x3a2c16, pal::mortar, dark};
    drawBanner(c, gameOverBanner, gameOverBanner.x + gameOverBannerCut, "GAME OVER", over);

    Lettering onAmber = dark;
    onAmber.top = rgb(0x5a2a00);
    onAmber.bottom = rgb(0x2a1000);
    BannerStyle left{pal::amberLight, pal::amber, 0x3a1c00, pal::amberDark, onAmber};
    drawBanner(c, leftWinnerBanner, leftWinnerBanner.x, "LEFT PLAYER WINS", left);

    Lettering onCyan = dark;
    onCyan.top = rgb(0x0c3a66);
    onCyan.bottom = rgb(0x041a33);
    BannerStyle right{pal::cyanLight, pal::cyan, 0x04243d, pal::cyanDark, onCyan};
    drawBanner(c, rightWinnerBanner, rightWinnerBanner.x, "RIGHT PLAYER WINS", right);

    Lettering label;
    label.scale = 2;
    label.top = rgb(0x2d4b70);
    label.bottom = rgb(0x0c1626);
    label.shadow = rgb(0x000000, 0.2);
    drawLabel(c, wideFaceoffLabel, "GET READY", pal::board, 0xe2d3ad, label);
    Lettering win = label;
    win.top = rgb(0x5a2a00);
    win.bottom = rgb(0x2a1000);
    drawLabel(c, narrowFaceoffLabel, "MATCH!", pal::amberLight, pal::amber, win);
    return c;
}
