// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// What the game relies on from SDL 1.2 itself, checked on whichever SDL 1.2
// library the test runs against (classic 1.2.15 or the SDL2-based compat).
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>

#include "pixels.h"
#include "sdl_flavour.h"
#include "suite_setup.h"

namespace {

class SdlBehaviour : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        shared.run([] {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            ASSERT_GE(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
            // As the program asks for it: the display's own depth, a plain
            // software surface.
            display = SDL_SetVideoMode(320, 240, 0, 0);
            ASSERT_NE(display, nullptr) << SDL_GetError();
            sheet = SDL_CreateRGBSurface(SDL_SWSURFACE, 400, 64, 32, 0xff0000, 0xff00, 0xff, 0);
            ASSERT_NE(sheet, nullptr) << "a 32-bit sheet";
            SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 200, 40, 40));
        });
    }

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(shared.check()); }
    static SuiteSetUp shared;

    static void TearDownTestSuite()
    {
        SDL_FreeSurface(sheet);
        SDL_Quit();
    }

    static SDL_Surface* display;
    static SDL_Surface* sheet;
};

SuiteSetUp SdlBehaviour::shared;
SDL_Surface* SdlBehaviour::display = nullptr;
SDL_Surface* SdlBehaviour::sheet = nullptr;

struct WriteBack {
    const char* what;
    SDL_Rect before;
    SDL_Rect after;
};

TEST_F(SdlBehaviour, BlitWritesTheClippedRectangleBack)
{
    // The ball's and the paddles' pos, the score and the menu's dest all
    // continue from what the blit stores back. A blit clipped away whole
    // sets w and h to 0 on every library; where its x goes is the library's
    // own (drawBall puts the ball on the edge itself).
    const Sint16 clippedAwayX = sdlKeepsPlaceOfBlitClippedAway() ? -20 : 0;
    const WriteBack cases[] = {
        {"wholly on the screen", {100, 100, 3, 3}, {100, 100, 12, 12}},
        {"over the left edge", {-5, 100, 12, 12}, {0, 100, 7, 12}},
        {"over the right edge", {315, 100, 12, 12}, {315, 100, 5, 12}},
        {"past the right edge", {325, 100, 12, 12}, {325, 100, 0, 0}},
        {"past the left edge", {-20, 100, 12, 12}, {clippedAwayX, 100, 0, 0}},
        {"over the top edge", {112, -1, 12, 12}, {112, 0, 12, 11}},
        {"a banner wider than the screen", {-14, 88, 349, 27}, {0, 88, 320, 27}},
    };
    for (const WriteBack& c : cases) {
        // A region the size of the picture drawn; only x and y of pos count.
        SDL_Rect clip = {1, 1, 12, 12};
        if (c.before.w == 349)
            clip = {49, 1, 349, 27};
        SDL_Rect pos = c.before;
        SDL_UpperBlit(sheet, &clip, display, &pos);
        const SDL_Rect& want = c.after;
        EXPECT_EQ(pos.x, want.x) << c.what;
        EXPECT_EQ(pos.y, want.y) << c.what;
        EXPECT_EQ(pos.w, want.w) << c.what;
        EXPECT_EQ(pos.h, want.h) << c.what;
    }
}

TEST_F(SdlBehaviour, WholeSourceWithNullRegion)
{
    // The scores are blitted with no source region: the whole surface.
    SDL_Rect pos = {112, -1, 0, 0};
    SDL_UpperBlit(sheet, nullptr, display, &pos);
    EXPECT_EQ(pos.x, 112) << "x of the score's destination";
    EXPECT_EQ(pos.y, 0) << "y, moved onto the screen";
    EXPECT_EQ(pos.w, 320 - 112) << "w, cut at the right edge";
    EXPECT_EQ(pos.h, 63) << "h, less the row above the screen";
}

TEST_F(SdlBehaviour, ScreenKeepsItsPixelsAcrossFlips)
{
    // The menu erases a highlight by copying the background back over the
    // last one, and draws nothing else between frames: what was drawn before
    // a flip must still be there after it.
    SDL_Rect all = {0, 0, 320, 240};
    SDL_FillRect(display, &all, SDL_MapRGB(display->format, 0, 0, 0));
    SDL_Rect pos = {50, 60, 0, 0};
    SDL_UpperBlit(sheet, nullptr, display, &pos);
    SDL_Flip(display);
    Uint32 drawn = rawPixel(display, 55, 65);
    EXPECT_NE(drawn, rawPixel(display, 10, 10))
        << "the pixel drawn differs from the black around it";
    for (int i = 0; i < 3; ++i)
        SDL_Flip(display);
    EXPECT_EQ(rawPixel(display, 55, 65), drawn) << "the drawn pixel after three more flips";
    EXPECT_EQ(rawPixel(display, 10, 10), SDL_MapRGB(display->format, 0, 0, 0))
        << "the black pixel after three more flips";
}

} // namespace
