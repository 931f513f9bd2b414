// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include <gtest/gtest.h>

#include "collide.h"

namespace {

SDL_Rect R(int x, int y, int w, int h)
{
    SDL_Rect r;
    r.x = static_cast<Sint16>(x);
    r.y = static_cast<Sint16>(y);
    r.w = static_cast<Uint16>(w);
    r.h = static_cast<Uint16>(h);
    return r;
}

struct Case {
    SDL_Rect a;
    SDL_Rect b;
    int pir;
    int rir;
};

TEST(Collide, TableOfCases)
{
    const SDL_Rect a = R(10, 10, 20, 20);
    const Case cases[] = {
        // Strict edges on x for the corner test, with B.y = 15.
        {a, R(10, 15, 0, 0), 0, 0},
        {a, R(11, 15, 0, 0), 1, 1},
        {a, R(29, 15, 0, 0), 1, 1},
        {a, R(30, 15, 0, 0), 0, 0},
        // Strict edges on y.
        {a, R(15, 10, 0, 0), 0, 0},
        {a, R(15, 30, 0, 0), 0, 0},
        // B covering A whole: its corner lies outside, its centre inside.
        {a, R(0, 0, 40, 40), 1, 0},
        // Centre on the edge but corner inside.
        {a, R(20, 20, 20, 20), 0, 1},
        // Odd sizes halve downward: (5,5,11,11) has its centre at (10,10).
        {a, R(5, 5, 11, 11), 0, 0},
        {a, R(5, 5, 13, 13), 1, 0},
        // Containers of width 0 or 1 hold nothing.
        {R(10, 10, 0, 20), R(10, 15, 0, 0), 0, 0},
        {R(10, 10, 1, 20), R(10, 15, 0, 0), 0, 0},
        {R(10, 10, 2, 20), R(11, 15, 0, 0), 1, 1},
        // Sums in 32 bits: a container near the 16-bit end does not wrap.
        {R(32760, 0, 100, 100), R(32767, 5, 0, 0), 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(collisionDetectPIR(c.a, c.b), c.pir)
            << "B=(" << c.b.x << "," << c.b.y << "," << c.b.w << "," << c.b.h << ")";
        EXPECT_EQ(collisionDetectRIR(c.a, c.b), c.rir)
            << "B=(" << c.b.x << "," << c.b.y << "," << c.b.w << "," << c.b.h << ")";
    }
}

TEST(Collide, CentreOfThirteenSquareIsSixSix)
{
    // The point (6, 6): inside (5,5,2,2) and outside when A starts at 6.
    EXPECT_EQ(collisionDetectPIR(R(5, 5, 2, 2), R(0, 0, 13, 13)), 1);
    EXPECT_EQ(collisionDetectPIR(R(6, 5, 2, 2), R(0, 0, 13, 13)), 0);
    EXPECT_EQ(collisionDetectPIR(R(5, 6, 2, 2), R(0, 0, 13, 13)), 0);
}

TEST(Collide, LeftPaddleBand)
{
    // The left paddle's test as the game makes it: shifted by minus the ball's width.
    const SDL_Rect paddle = R(1, 95, 11, 50);
    for (int x = -12; x <= 1; ++x) {
        int expected = (x >= -10 && x <= -1) ? 1 : 0;
        EXPECT_EQ(collisionDetectRIRmW(paddle, R(x, 100, 12, 12), -12, 0), expected) << x;
    }
    // Only the top edge counts vertically, strictly inside.
    EXPECT_EQ(collisionDetectRIRmW(paddle, R(-5, 95, 12, 12), -12, 0), 0);
    EXPECT_EQ(collisionDetectRIRmW(paddle, R(-5, 96, 12, 12), -12, 0), 1);
    EXPECT_EQ(collisionDetectRIRmW(paddle, R(-5, 144, 12, 12), -12, 0), 1);
    EXPECT_EQ(collisionDetectRIRmW(paddle, R(-5, 145, 12, 12), -12, 0), 0);
}

TEST(Collide, RightPaddleBand)
{
    const SDL_Rect paddle = R(307, 95, 11, 50);
    for (int x = 306; x <= 331; ++x) {
        int expected = (x >= 308 && x <= 329) ? 1 : 0;
        EXPECT_EQ(collisionDetectRIRmW(paddle, R(x, 100, 12, 12), 0, 12), expected) << x;
    }
}

TEST(Collide, AdjustmentsWrapInSixteenBits)
{
    // A.x = -32768 shifted by -1 wraps to 32767, so a point just right of
    // -32768 falls outside; without the wrap it would lie inside.
    SDL_Rect a = R(-32768, 0, 10, 10);
    EXPECT_EQ(collisionDetectRIRmW(a, R(-32767, 5, 0, 0), 0, 0), 1);
    EXPECT_EQ(collisionDetectRIRmW(a, R(-32767, 5, 0, 0), -1, 0), 0);

    // A.w = 0 widened by -1 wraps to 65535: everything right of L is inside.
    SDL_Rect z = R(-100, 0, 0, 10);
    EXPECT_EQ(collisionDetectRIRmW(z, R(30000, 5, 0, 0), 0, 0), 0);
    EXPECT_EQ(collisionDetectRIRmW(z, R(30000, 5, 0, 0), 0, -1), 1);
    // The vertical extent is never adjusted.
    EXPECT_EQ(collisionDetectRIRmW(z, R(30000, 10, 0, 0), 0, -1), 0);
}

} // namespace
