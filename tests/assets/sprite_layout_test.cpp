// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The committed sprite sheet against the regions of src/sprites.h, which the
// program draws from and the generator paints into: every picture fills its
// region exactly, inside the sheet, and no two pictures share a pixel; and
// each picture holds what the game shows of it.
#include "picture.h"
#include "pixels.h"
#include "sprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct Named {
    std::string name;
    SheetRegion r;
};

SheetRegion ballStyle(int n)
{
    SheetRegion r = firstBallClip;
    r.x += ballStylePitch * n;
    return r;
}

// Every picture the program draws from the sheet.
std::vector<Named> pictures()
{
    std::vector<Named> all = {
        {"left paddle", leftPaddleClip},          {"right paddle", rightPaddleClip},
        {"wide faceoff label", wideFaceoffLabel}, {"narrow faceoff label", narrowFaceoffLabel},
        {"game-over tile", gameOverTile},         {"game-over banner", gameOverBanner},
        {"left winner banner", leftWinnerBanner}, {"right winner banner", rightWinnerBanner},
    };
    for (int n = 0; n < ballStyles; ++n)
        all.push_back({"ball style " + std::to_string(n), ballStyle(n)});
    return all;
}

std::string str(const SheetRegion& r)
{
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
           ", " + std::to_string(r.h) + ")";
}

bool overlap(const SheetRegion& a, const SheetRegion& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(const SheetRegion& inner, const SheetRegion& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

Picture loadSheet()
{
    return loadPicture(std::string(QUORVEL_SOURCE_DIR) + "/img/game-sprites.png");
}

TEST(SpriteLayout, EveryPictureFillsItsRegionExactly)
{
    const Picture sheet = loadSheet();
    ASSERT_GT(sheet.w, 0) << "the sheet did not load";
    for (const Named& p : pictures()) {
        SCOPED_TRACE(p.name + " " + str(p.r));
        ASSERT_TRUE(p.r.x >= 0 && p.r.y >= 0 && p.r.x + p.r.w <= sheet.w &&
                    p.r.y + p.r.h <= sheet.h)
            << "outside the " << sheet.w << " x " << sheet.h << " sheet";
        // The box around the visible pixels within one pixel around the
        // region: a region off by a pixel either way shows here.
        Box visible;
        for (int y = std::max(0, p.r.y - 1); y < std::min(sheet.h, p.r.y + p.r.h + 1); ++y)
            for (int x = std::max(0, p.r.x - 1); x < std::min(sheet.w, p.r.x + p.r.w + 1); ++x)
                if (sheet.at(x, y).a > 0)
                    visible.add(x, y);
        EXPECT_EQ(
            str({visible.x0, visible.y0, visible.x1 - visible.x0 + 1, visible.y1 - visible.y0 + 1}),
            str(p.r))
            << "the visible pixels around the region";
        // Where a visible pixel lies just outside the region, which one.
        const auto transparent = [](int, int) { return 0; };
        const int fx = p.r.x - 1, fy = p.r.y - 1, fw = p.r.w + 2, fh = p.r.h + 2;
        for (SDL_Rect edge : {sdlRect(fx, fy, fw, 1), sdlRect(fx, fy + fh - 1, fw, 1),
                              sdlRect(fx, fy, 1, fh), sdlRect(fx + fw - 1, fy, 1, fh)})
            EXPECT_EQ(alphaDifference(sheet.get(), edge, transparent), "")
                << "the pixels just outside the region";
    }
}

TEST(SpriteLayout, NoTwoPicturesShareAPixel)
{
    const std::vector<Named> all = pictures();
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(overlap(all[i].r, all[j].r))
                << all[i].name << " " << str(all[i].r) << " overlaps " << all[j].name << " "
                << str(all[j].r);
}

TEST(SpriteLayout, EachCoreLiesInsideItsPaddle)
{
    EXPECT_TRUE(inside(leftPaddleCore, leftPaddleClip))
        << str(leftPaddleCore) << " in " << str(leftPaddleClip);
    EXPECT_TRUE(inside(rightPaddleCore, rightPaddleClip))
        << str(rightPaddleCore) << " in " << str(rightPaddleClip);
    // The core sits at the same place in both pictures.
    EXPECT_EQ(leftPaddleCore.x - leftPaddleClip.x, rightPaddleCore.x - rightPaddleClip.x)
        << "core columns from the paddle's left edge";
}

TEST(SpriteSheet, BallsAreRoundAndClearlyDifferent)
{
    const Picture sheet = loadSheet();
    ASSERT_GT(sheet.w, 0) << "the sheet did not load";
    Rgba mean[ballStyles];
    for (int n = 0; n < ballStyles; ++n) {
        const SheetRegion r = ballStyle(n);
        SCOPED_TRACE("ball style " + std::to_string(n) + " " + str(r));
        for (int cy : {0, r.h - 1})
            for (int cx : {0, r.w - 1})
                EXPECT_EQ(alphaDifference(sheet, sdlRect(r.x + cx, r.y + cy, 1, 1), 0), "")
                    << "a corner";
        EXPECT_EQ(alphaDifference(sheet, sdlRect(r.x + 5, r.y + 5, 2, 2), 255), "") << "the middle";
        int count = 0, sum[3] = {0, 0, 0};
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const Rgba c = sheet.at(x, y);
                if (c.a == 255) {
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                    ++count;
                }
            }
        ASSERT_GT(count, 0) << "no opaque pixel";
        mean[n] = Rgba{static_cast<Uint8>(sum[0] / count), static_cast<Uint8>(sum[1] / count),
                       static_cast<Uint8>(sum[2] / count), 255};
    }
    for (int i = 0; i < ballStyles; ++i)
        for (int j = i + 1; j < ballStyles; ++j)
            EXPECT_GT(distance(mean[i], mean[j]), 60)
                << "how far apart the mean colours of ball styles " << i << " and " << j
                << " are: " << mean[i] << " and " << mean[j];
}

TEST(SpriteSheet, GameOverTileIsOpaqueSinceItCoversTheLastFrame)
{
    const Picture sheet = loadSheet();
    const SheetRegion& t = gameOverTile;
    EXPECT_EQ(alphaDifference(sheet, sdlRect(t.x, t.y, t.w, t.h), 255), "")
        << "the alpha of the game-over tile " << str(t);
}

// The words of a banner or label, dark on its light face: the columns in
// [from, to) with a pixel in rows [y, y + h) under half as bright as the
// plain column `plain` in that row. Lighter trim does not count.
Box wordColumns(const Picture& img, int from, int to, int plain, int y, int h)
{
    Box b;
    for (int x = from; x < to; ++x)
        for (int j = y; j < y + h; ++j)
            if (img.at(x, j).a == 255 && luma(img.at(x, j)) * 100 < luma(img.at(plain, j)) * 45) {
                b.add(x, j);
                break;
            }
    return b;
}

// The game draws the game-over banner from x = -14, so the screen shows its
// columns from the 14th; the winner banners it draws from x = 0. Of each,
// 320 columns reach the screen.
constexpr int bannerCut = 14;
constexpr int screenWidth = 320;
// A label's rounded frame: its words lie this far inside the region.
constexpr int labelFrameX = 6, labelFrameY = 4;

TEST(SpriteSheet, WordsAreCentredInTheColumnsThatReachTheScreen)
{
    const Picture sheet = loadSheet();
    ASSERT_GT(sheet.w, 0) << "the sheet did not load";
    struct Case {
        std::string name;
        int y, h;
        int from, to; // the sheet columns that reach the screen, or the label's inside
        int plain;    // a column with no words on it
    };
    std::vector<Case> cases;
    for (const auto& [name, r, cut] : {std::tuple{"game-over banner", gameOverBanner, bannerCut},
                                       std::tuple{"left winner banner", leftWinnerBanner, 0},
                                       std::tuple{"right winner banner", rightWinnerBanner, 0}})
        cases.push_back({name, r.y, r.h, r.x + cut, r.x + cut + screenWidth, r.x + cut});
    for (const auto& [name, r] : {std::pair{"wide faceoff label", wideFaceoffLabel},
                                  std::pair{"narrow faceoff label", narrowFaceoffLabel}})
        cases.push_back({name, r.y + labelFrameY, r.h - 2 * labelFrameY, r.x + labelFrameX,
                         r.x + r.w - labelFrameX, r.x + labelFrameX});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + ", columns " + std::to_string(c.from) + " to " +
                     std::to_string(c.to - 1));
        Box words = wordColumns(sheet, c.from, c.to, c.plain, c.y, c.h);
        ASSERT_FALSE(words.empty()) << "no dark words in rows " << c.y << " to " << c.y + c.h - 1;
        EXPECT_GE(words.x0, c.from + 2) << "the words' first column: they touch the left edge";
        EXPECT_LE(words.x1, c.to - 3) << "the words' last column: they touch the right edge";
        int left = words.x0 - c.from, right = c.to - 1 - words.x1;
        EXPECT_LE(std::abs(left - right), 2) << "margins " << left << " and " << right;
        // Every visible column is opaque where the words are, so they read
        // the same over any frame.
        EXPECT_EQ(alphaDifference(
                      sheet, sdlRect(words.x0, c.y + c.h / 2, words.x1 - words.x0 + 1, 1), 255),
                  "")
            << "the row through the middle of the words";
    }
}

} // namespace
