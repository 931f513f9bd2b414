// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include <gtest/gtest.h>

#include <iomanip>
#include <set>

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
        EXPECT_EQ(b.isPaused(), c.expected) << "isPaused() with pauseTime " << c.pause;
    }
}

TEST(Ball, ResetCentresByClipAndServesRightAndDown)
{
    Ball b = ballAt(3, 40, -14.0, -3.0);
    b.pos.w = 5; // a clipped size from drawing is left alone
    b.resetBall(2);
    EXPECT_EQ(b.pos.x, 154) << "x after resetBall(2) with a 12 x 12 clip";
    EXPECT_EQ(b.pos.y, 114) << "y after resetBall(2) with a 12 x 12 clip";
    EXPECT_EQ(b.pos.w, 5) << "resetBall changed the drawn width";
    EXPECT_EQ(b.speedX, 14.0) << "serve speedX after resetBall(2)";
    EXPECT_EQ(b.speedY, 14.0) << "serve speedY after resetBall(2)";
    EXPECT_EQ(b.pauseTime, 2.0) << "pauseTime after resetBall(2)";

    b.clip.w = 13; // halves round down
    b.clip.h = 7;
    b.resetBall(3);
    EXPECT_EQ(b.pos.x, 154) << "x after resetBall(3) with a 13 x 7 clip (half rounds down)";
    EXPECT_EQ(b.pos.y, 117) << "y after resetBall(3) with a 13 x 7 clip (half rounds down)";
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
    const struct {
        int delay;
        int call;
    } cases[] = {
        {2, 40},
        // Sixty additions of 1.0 / -20.0 to 3.0 leave a small positive value.
        {3, 61},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstMovingCall(c.delay), c.call)
            << "call of move(1.0) on which a ball served with resetBall(" << c.delay
            << ") first moves (-1: never in 1000 calls)";
}

TEST(Ball, HoldEndsWhenTheDelayReachesZero)
{
    // One 30 ms step (scale 0.5) takes 0.025 off the delay; the ball moves
    // in the step that brings the delay to 0 or below.
    const struct {
        double pause;
        bool moves;
    } cases[] = {{0.026, false}, {0.025, true}, {0.024, true}};
    for (const auto& c : cases) {
        Ball b = ballAt(100, 100, 14.0, 0.0);
        b.pauseTime = c.pause;
        b.move(0.5f);
        EXPECT_EQ(b.pos.x, c.moves ? 107 : 100)
            << "x after a 30 ms step from a serve delay of " << c.pause;
    }
}

TEST(Ball, HeldBallDoesNotMoveAndDelayKeepsFalling)
{
    Ball b = ballAt(154, 114, 14.0, 14.0);
    b.pauseTime = 1.0;
    EXPECT_EQ(b.move(0.5f), BALL_NOTHING) << "move(0.5) result for a held ball";
    EXPECT_EQ(b.pos.x, 154) << "held ball's x after move(0.5)";
    EXPECT_DOUBLE_EQ(b.pauseTime, 0.975) << "pauseTime after move(0.5) from 1.0";
    b.pauseTime = 0.0;
    b.move(0.0f); // a frame of no time moves nothing, and the delay stays
    EXPECT_EQ(b.pos.x, 154) << "x after move(0.0) with pauseTime 0";
    EXPECT_EQ(b.pauseTime, 0.0) << "pauseTime after move(0.0) from 0";
    b.move(1.0f); // in play too the delay keeps falling
    EXPECT_DOUBLE_EQ(b.pauseTime, -0.05) << "pauseTime after move(1.0) from 0 (in play)";
    EXPECT_EQ(b.pos.x, 168) << "x after move(1.0) at speedX 14 from 154";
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
        // The left edge: out once x reaches minus the ball's width, -12.
        {"left edge, one step inside", 3, 100, -14.0, 0.0, 1.0f, BALL_NOTHING, -11, 100, 0.0},
        {"left edge, on the limit: out", 2, 100, -14.0, 0.0, 1.0f, BALL_OUT_LEFT, 154, 114, 14.0},
        {"left edge, one step past", 1, 100, -14.0, 0.0, 1.0f, BALL_OUT_LEFT, 154, 114, 14.0},
        // The right edge: out once x passes 320 plus the ball's width, 332.
        {"right edge, one step inside", 317, 100, 14.0, 0.0, 1.0f, BALL_NOTHING, 331, 100, 0.0},
        {"right edge, on the limit: not yet out", 318, 100, 14.0, 0.0, 1.0f, BALL_NOTHING, 332, 100,
         0.0},
        {"right edge, one step past: out", 319, 100, 14.0, 0.0, 1.0f, BALL_OUT_RIGHT, 154, 114,
         14.0},
        // The top wall: a bounce below y 12.
        {"top wall, one step inside", 100, 18, 0.0, -5.0, 1.0f, BALL_NOTHING, 100, 13, -5.0},
        {"top wall, on the limit", 100, 17, 0.0, -5.0, 1.0f, BALL_NOTHING, 100, 12, -5.0},
        {"top wall, one step past", 100, 16, 0.0, -5.0, 1.0f, BALL_WALL, 100, 12, 5.0},
        {"top wall, well past", 100, 14, 0.0, -5.0, 1.0f, BALL_WALL, 100, 12, 5.0},
        // The bottom wall: a bounce past y 217 (229 less the ball's height).
        {"bottom wall, one step inside", 100, 211, 0.0, 5.0, 1.0f, BALL_NOTHING, 100, 216, 5.0},
        {"bottom wall, on the limit", 100, 212, 0.0, 5.0, 1.0f, BALL_NOTHING, 100, 217, 5.0},
        {"bottom wall, one step past", 100, 213, 0.0, 5.0, 1.0f, BALL_WALL, 100, 217, -5.0},
        {"bottom wall, well past", 100, 215, 0.0, 5.0, 1.0f, BALL_WALL, 100, 217, -5.0},
        {"step truncates", 100, 100, -14.0, 0.0, 0.2f, BALL_NOTHING, 98, 100, 0.0},
        {"the 30 ms frame steps 7", 100, 100, 14.0, 14.0, 0.5f, BALL_NOTHING, 107, 107, 14.0},
        {"out and past a wall: only the point", 2, 14, -14.0, -14.0, 1.0f, BALL_OUT_LEFT, 154, 114,
         14.0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::setprecision(6) << c.what << ": ball at (" << c.x << ", " << c.y
                     << ") speed (" << c.sx << ", " << c.sy << ") move(" << c.scale << ")");
        Ball b = ballAt(c.x, c.y, c.sx, c.sy);
        EXPECT_EQ(b.move(c.scale), c.result)
            << "move() result (-1 wall, 0 nothing, 1 out right, 2 out left)";
        EXPECT_EQ(b.pos.x, c.x2) << "x after the move";
        EXPECT_EQ(b.pos.y, c.y2) << "y after the move";
        EXPECT_EQ(b.speedY, c.sy2) << "speedY after the move";
        if (c.result > 0) {
            EXPECT_EQ(b.speedX, 14.0) << "speedX of the new serve";
            EXPECT_EQ(b.pauseTime, 2.0) << "pauseTime of the new serve";
        }
    }
}

TEST(Ball, ClippedWidthDecidesWhenItIsOut)
{
    // Drawing left the ball at the left edge with 7 columns visible: a step of
    // 5 leaves it at -5, which is not out against the reduced width.
    Ball b = ballAt(0, 100, -10.0, 0.0);
    b.pos.w = 7;
    EXPECT_EQ(b.move(0.5f), BALL_NOTHING) << "result of a step of -5 from x 0 with w 7";
    EXPECT_EQ(b.pos.x, -5) << "x after a step of -5 from x 0 with w 7";
    // A step of 7 or more against that width is.
    b.pos.x = 0;
    b.speedX = -14.0;
    EXPECT_EQ(b.move(0.5f), BALL_OUT_LEFT) << "result of a step of -7 from x 0 with w 7";
    // Nothing visible: w = 0 and the ball is out at x <= 0.
    Ball c = ballAt(0, 100, 0.0, 0.0);
    c.pos.w = 0;
    EXPECT_EQ(c.move(1.0f), BALL_OUT_LEFT) << "result of standing still at x 0 with w 0";
}

TEST(Ball, PositionWrapsInSixteenBits)
{
    Ball b = ballAt(100, 100, 14.0, 0.0);
    b.move(2400.0f); // 100 + 33600 wraps to -31836: out on the left
    EXPECT_EQ(b.pos.x, 154) << "x after 100 + 33600 (wraps to -31836, served again)";
    Ball c = ballAt(100, 100, 14.0, 0.0);
    EXPECT_EQ(c.move(4674.0f), BALL_NOTHING) // 100 + 65436 wraps to 0
        << "result of 100 + 65436 (wraps to 0)";
    EXPECT_EQ(c.pos.x, 0) << "x after 100 + 65436 (wraps to 0)";
}

TEST(Ball, BounceX)
{
    setRandomState(0);
    Ball b = ballAt(-5, 100, -14.0, 9.0);
    b.bounceX(12);
    EXPECT_EQ(b.pos.x, 12) << "x after bounceX(12)";
    EXPECT_EQ(b.speedX, 14.0) << "speedX after bounceX from -14";
    EXPECT_EQ(b.speedY, 13.0) << "speedY after bounceX: the first draw from state 0";
    EXPECT_EQ(getRandomState(), 12345) << "random state after one bounceX from state 0";
    // 200 more bounces draw every speed from 0 to 13, and no other.
    std::set<double> drawn;
    for (int i = 0; i < 200; ++i) {
        b.bounceX(295);
        drawn.insert(b.speedY);
    }
    std::set<double> zeroTo13;
    for (int v = 0; v <= 13; ++v)
        zeroTo13.insert(v);
    EXPECT_EQ(drawn, zeroTo13) << "the vertical speeds 200 bounceX calls drew from state 12345";
    b.bounceX(70000); // stored as a 16-bit value
    EXPECT_EQ(b.pos.x, 4464) << "x after bounceX(70000) (wraps in 16 bits)";
}

TEST(Ball, BounceYAndSetters)
{
    Ball b = ballAt(10, 10, 3.0, 4.0);
    b.bounceY(50);
    EXPECT_EQ(b.pos.y, 50) << "y after bounceY(50)";
    EXPECT_EQ(b.speedY, -4.0) << "speedY after bounceY from 4";
    b.setSpeed(-1.5, 2.5);
    EXPECT_EQ(b.speedX, -1.5) << "speedX after setSpeed(-1.5, 2.5)";
    EXPECT_EQ(b.speedY, 2.5) << "speedY after setSpeed(-1.5, 2.5)";
    b.setWorldPos(-7, 8);
    EXPECT_EQ(b.pos.x, -7) << "x after setWorldPos(-7, 8)";
    EXPECT_EQ(b.pos.y, 8) << "y after setWorldPos(-7, 8)";
}

} // namespace
