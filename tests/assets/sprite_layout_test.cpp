// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The committed sprite sheet against the regions of src/sprites.h, which the
// program draws from and the generator paints into: every picture fills its
// region exactly, inside the sheet, and no two pictures share a pixel.
#include "picture.h"
#include "pixels.h"
#include "sprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Named {
    std::string name;
    SheetRegion r;
};

// Every picture the program draws from the sheet.
std::vector<Named> pictures()
{
    std::vector<Named> all = {
        {"left paddle", leftPaddleClip},
        {"right paddle", rightPaddleClip},
        {"wide faceoff label", wideFaceoffLabel},
        {"narrow faceoff label", narrowFaceoffLabel},
        {"game-over tile", gameOverTile},
        {"game-over banner", gameOverBanner},
        {"left winner banner", leftWinnerBanner},
        {"right winner banner", rightWinnerBanner},
    };
    for (int n = 0; n < ballStyles; ++n) {
        SheetRegion r = firstBallClip;
        r.x += ballStylePitch * n;
        all.push_back({"ball style " + std::to_string(n), r});
    }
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

TEST(SpriteLayout, EveryPictureFillsItsRegionExactly)
{
    const Picture sheet = loadPicture(std::string(QUORVEL_SOURCE_DIR) + "/img/game-sprites.png");
    ASSERT_GT(sheet.w, 0) << "the sheet did not load";
    for (const Named& p : pictures()) {
        SCOPED_TRACE(p.name + " " + str(p.r));
        ASSERT_TRUE(p.r.x >= 0 && p.r.y >= 0 && p.r.x + p.r.w <= sheet.w &&
                    p.r.y + p.r.h <= sheet.h)
            << "outside the " << sheet.w << " x " << sheet.h << " sheet";
        // The box around the visible pixels within one pixel around the
        // region: a region off by a pixel either way shows here.
        int x0 = sheet.w, y0 = sheet.h, x1 = -1, y1 = -1;
        for (int y = std::max(0, p.r.y - 1); y < std::min(sheet.h, p.r.y + p.r.h + 1); ++y)
            for (int x = std::max(0, p.r.x - 1); x < std::min(sheet.w, p.r.x + p.r.w + 1); ++x)
                if (sheet.at(x, y).a > 0) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        EXPECT_EQ(str({x0, y0, x1 - x0 + 1, y1 - y0 + 1}), str(p.r))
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

} // namespace
