// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include <gtest/gtest.h>

#include "ball.h"
#include "randgen.h"

namespace {

// The game's 12 x 12 ball, in play at (x, y).
Ball ballAt(int x, int y, double sx, double sy)
{
    Ball b;
    b.clip = {1, 114, 12, 12};
    b.pos = {static_cast<Sint16>(x), static_cast<Sint16>(y), 12, 12};
    b.speedX = sx;
    b.speedY = sy;
    b.pauseTime = -1.0;
    return b;
}

TEST(Ball, IsPausedValues)
{
    const struct {
        double pause;
        int expected;
    } cases[] = {{3.0, 4}, {2.999, 3}, {2.0, 3}, {1.5, 2}, {0.0001, 1}, {0.0, 0}, {-7.5, 0}};
    Ball b;
    for (const auto& c : cases) {
        b.pauseTime = c.pause;
        EXPECT_EQ(b.isPaused(), c.expected) << c.pause;
    }
}

TEST(Ball, ResetCentresByClipAndServesRightAndDown)
{
    Ball b = ballAt(3, 40, -14.0, -3.0);
    b.pos.w = 5; // a clipped size from drawing is left alone
    b.resetBall(2);
    EXPECT_EQ(b.pos.x, 154);
    EXPECT_EQ(b.pos.y, 114);
    EXPECT_EQ(b.pos.w, 5);
    EXPECT_EQ(b.speedX, 14.0);
    EXPECT_EQ(b.speedY, 14.0);
    EXPECT_EQ(b.pauseTime, 2.0);

    b.clip.w = 13; // halves round down
    b.clip.h = 7;
    b.resetBall(3);
    EXPECT_EQ(b.pos.x, 154);
    EXPECT_EQ(b.pos.y, 117);
}

// The call of move() on which a served ball first moves, at a constant scale 1.0.
int firstMovingCall(int delay)
{
    Ball b = ballAt(0, 0, 0.0, 0.0);
    b.resetBall(delay);
    for (int call = 1; call < 1000; ++call) {
        int y = b.pos.y;
        b.move(1.0f);
        if (b.pos.y != y)
            return call;
    }
    return -1;
}

TEST(Ball, HoldCounts)
{
    EXPECT_EQ(firstMovingCall(2), 40);
    // Sixty additions of 1.0 / -20.0 to 3.0 leave a small positive value.
    EXPECT_EQ(firstMovingCall(3), 61);
}

TEST(Ball, HeldBallDoesNotMoveAndDelayKeepsFalling)
{
    Ball b = ballAt(154, 114, 14.0, 14.0);
    b.pauseTime = 1.0;
    EXPECT_EQ(b.move(0.5f), BALL_NOTHING);
    EXPECT_EQ(b.pos.x, 154);
    EXPECT_DOUBLE_EQ(b.pauseTime, 0.975);
    b.pauseTime = 0.0;
    b.move(0.0f); // a frame of no time moves nothing, and the delay stays
    EXPECT_EQ(b.pos.x, 154);
    EXPECT_EQ(b.pauseTime, 0.0);
    b.move(1.0f); // in play too the delay keeps falling
    EXPECT_DOUBLE_EQ(b.pauseTime, -0.05);
    EXPECT_EQ(b.pos.x, 168);
}

struct MoveCase {
    const char* what;
    int x, y;
    double sx, sy;
    float scale;
    int result;
    int x2, y2;
    double sy2;
};

TEST(Ball, Move)
{
    const MoveCase cases[] = {
        {"out on the left", 2, 100, -14.0, 0.0, 1.0f, BALL_OUT_LEFT, 154, 114, 14.0},
        {"out on the right", 319, 100, 14.0, 0.0, 1.0f, BALL_OUT_RIGHT, 154, 114, 14.0},
        {"right edge not yet out", 318, 100, 14.0, 0.0, 1.0f, BALL_NOTHING, 332, 100, 0.0},
        {"left edge not yet out", 3, 100, -14.0, 0.0, 1.0f, BALL_NOTHING, -11, 100, 0.0},
        {"top wall", 100, 14, 0.0, -5.0, 1.0f, BALL_WALL, 100, 12, 5.0},
        {"bottom wall", 100, 215, 0.0, 5.0, 1.0f, BALL_WALL, 100, 217, -5.0},
        {"exactly on the bottom limit", 100, 212, 0.0, 5.0, 1.0f, BALL_NOTHING, 100, 217, 5.0},
        {"exactly on the top limit", 100, 17, 0.0, -5.0, 1.0f, BALL_NOTHING, 100, 12, -5.0},
        {"step truncates", 100, 100, -14.0, 0.0, 0.2f, BALL_NOTHING, 98, 100, 0.0},
        {"the 30 ms frame steps 7", 100, 100, 14.0, 14.0, 0.5f, BALL_NOTHING, 107, 107, 14.0},
        {"out and past a wall: only the point", 2, 14, -14.0, -14.0, 1.0f, BALL_OUT_LEFT, 154,
         114, 14.0},
    };
    for (const MoveCase& c : cases) {
        Ball b = ballAt(c.x, c.y, c.sx, c.sy);
        EXPECT_EQ(b.move(c.scale), c.result) << c.what;
        EXPECT_EQ(b.pos.x, c.x2) << c.what;
        EXPECT_EQ(b.pos.y, c.y2) << c.what;
        EXPECT_EQ(b.speedY, c.sy2) << c.what;
        if (c.result > 0) {
            EXPECT_EQ(b.speedX, 14.0) << c.what;
            EXPECT_EQ(b.pauseTime, 2.0) << c.what;
        }
    }
}

TEST(Ball, ClippedWidthDecidesWhenItIsOut)
{
    // Drawing left the ball at the left edge with 7 columns visible: a step of
    // 5 leaves it at -5, which is not out against the reduced width.
    Ball b = ballAt(0, 100, -10.0, 0.0);
    b.pos.w = 7;
    EXPECT_EQ(b.move(0.5f), BALL_NOTHING);
    EXPECT_EQ(b.pos.x, -5);
    // A step of 7 or more against that width is.
    b.pos.x = 0;
    b.speedX = -14.0;
    EXPECT_EQ(b.move(0.5f), BALL_OUT_LEFT);
    // Nothing visible: w = 0 and the ball is out at x <= 0.
    Ball c = ballAt(0, 100, 0.0, 0.0);
    c.pos.w = 0;
    EXPECT_EQ(c.move(1.0f), BALL_OUT_LEFT);
}

TEST(Ball, PositionWrapsInSixteenBits)
{
    Ball b = ballAt(100, 100, 14.0, 0.0);
    b.move(2400.0f); // 100 + 33600 wraps to -31836: out on the left
    EXPECT_EQ(b.pos.x, 154);
    Ball c = ballAt(100, 100, 14.0, 0.0);
    EXPECT_EQ(c.move(4674.0f), BALL_NOTHING); // 100 + 65436 wraps to 0
    EXPECT_EQ(c.pos.x, 0);
}

TEST(Ball, BounceX)
{
    setRandomState(0);
    Ball b = ballAt(-5, 100, -14.0, 9.0);
    b.bounceX(12);
    EXPECT_EQ(b.pos.x, 12);
    EXPECT_EQ(b.speedX, 14.0);
    EXPECT_EQ(b.speedY, 13.0); // the first draw from state 0
    EXPECT_EQ(getRandomState(), 12345);
    for (int i = 0; i < 200; ++i) {
        b.bounceX(295);
        EXPECT_GE(b.speedY, 0.0);
        EXPECT_LE(b.speedY, 13.0);
        EXPECT_EQ(b.speedY, static_cast<int>(b.speedY));
    }
    b.bounceX(70000); // stored as a 16-bit value
    EXPECT_EQ(b.pos.x, 4464);
}

TEST(Ball, BounceYAndSetters)
{
    Ball b = ballAt(10, 10, 3.0, 4.0);
    b.bounceY(50);
    EXPECT_EQ(b.pos.y, 50);
    EXPECT_EQ(b.speedY, -4.0);
    b.setSpeed(-1.5, 2.5);
    EXPECT_EQ(b.speedX, -1.5);
    EXPECT_EQ(b.speedY, 2.5);
    b.setWorldPos(-7, 8);
    EXPECT_EQ(b.pos.x, -7);
    EXPECT_EQ(b.pos.y, 8);
}

} // namespace
