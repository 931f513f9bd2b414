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
        SCOPED_TRACE(testing::Message()
                     << "A=(" << c.a.x << "," << c.a.y << "," << c.a.w << "," << c.a.h << ") B=("
                     << c.b.x << "," << c.b.y << "," << c.b.w << "," << c.b.h << ")");
        EXPECT_EQ(collisionDetectPIR(c.a, c.b), c.pir) << "collisionDetectPIR (B's centre in A)";
        EXPECT_EQ(collisionDetectRIR(c.a, c.b), c.rir) << "collisionDetectRIR (B's corner in A)";
    }
}

TEST(Collide, CentreOfThirteenSquareIsSixSix)
{
    // The point (6, 6): inside (5,5,2,2) and outside when A starts at 6.
    const struct {
        int ax, ay;
        int expected;
    } cases[] = {{5, 5, 1}, {6, 5, 0}, {5, 6, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(collisionDetectPIR(R(c.ax, c.ay, 2, 2), R(0, 0, 13, 13)), c.expected)
            << "collisionDetectPIR with A=(" << c.ax << "," << c.ay
            << ",2,2) and B=(0,0,13,13), whose centre is (6,6)";
}

TEST(Collide, LeftPaddleBand)
{
    // The left paddle's test as the game makes it: shifted by minus the ball's width.
    const SDL_Rect paddle = R(1, 95, 11, 50);
    for (int x = -12; x <= 1; ++x) {
        int expected = (x >= -10 && x <= -1) ? 1 : 0;
        EXPECT_EQ(collisionDetectRIRmW(paddle, R(x, 100, 12, 12), -12, 0), expected)
            << "left paddle (1,95,11,50) hit by the ball at x " << x << ", y 100";
    }
    // Only the top edge counts vertically, strictly inside.
    const struct {
        int y;
        int expected;
    } rows[] = {{95, 0}, {96, 1}, {144, 1}, {145, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(collisionDetectRIRmW(paddle, R(-5, r.y, 12, 12), -12, 0), r.expected)
            << "left paddle (1,95,11,50) hit by the ball at x -5, y " << r.y;
}

TEST(Collide, RightPaddleBand)
{
    const SDL_Rect paddle = R(307, 95, 11, 50);
    for (int x = 306; x <= 331; ++x) {
        int expected = (x >= 308 && x <= 329) ? 1 : 0;
        EXPECT_EQ(collisionDetectRIRmW(paddle, R(x, 100, 12, 12), 0, 12), expected)
            << "right paddle (307,95,11,50) hit by the ball at x " << x << ", y 100";
    }
}

TEST(Collide, AdjustmentsWrapInSixteenBits)
{
    // A.x = -32768 shifted by -1 wraps to 32767, so a point just right of
    // -32768 falls outside; without the wrap it would lie inside.
    SDL_Rect a = R(-32768, 0, 10, 10);
    EXPECT_EQ(collisionDetectRIRmW(a, R(-32767, 5, 0, 0), 0, 0), 1)
        << "point x -32767 in A=(-32768,0,10,10) unshifted";
    EXPECT_EQ(collisionDetectRIRmW(a, R(-32767, 5, 0, 0), -1, 0), 0)
        << "point x -32767 in A=(-32768,0,10,10) with x shifted by -1 (wraps to 32767)";

    // A.w = 0 widened by -1 wraps to 65535: everything right of L is inside.
    SDL_Rect z = R(-100, 0, 0, 10);
    EXPECT_EQ(collisionDetectRIRmW(z, R(30000, 5, 0, 0), 0, 0), 0)
        << "point (30000,5) in A=(-100,0,0,10) unwidened";
    EXPECT_EQ(collisionDetectRIRmW(z, R(30000, 5, 0, 0), 0, -1), 1)
        << "point (30000,5) in A=(-100,0,0,10) widened by -1 (w wraps to 65535)";
    // The vertical extent is never adjusted.
    EXPECT_EQ(collisionDetectRIRmW(z, R(30000, 10, 0, 0), 0, -1), 0)
        << "point (30000,10) on A's bottom edge with w widened by -1";
}

} // namespace
