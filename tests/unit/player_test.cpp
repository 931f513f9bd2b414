// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include <gtest/gtest.h>

#include <iomanip>

#include "player.h"

namespace {

// A paddle as the court setup leaves it: core.y 6, an 11 x 50 picture.
Player paddleAt(int y, double speed)
{
    Player p;
    p.clip = {1, 1, 11, 50};
    p.core = {3, 6, 8, 39};
    p.pos = {1, static_cast<Sint16>(y), 11, 50};
    p.speed = speed;
    return p;
}

struct MoveCase {
    int y;
    double speed;
    float scale;
    int expectedY;
    double expectedSpeed;
};

TEST(Paddle, Move)
{
    const MoveCase cases[] = {
        {100, -11.0, 0.25f, 98, -11.0}, // -2.75 truncates to -2
        {100, 11.0, 0.25f, 102, 11.0},  // 2.75 truncates to 2
        {100, 11.0, 0.09f, 100, 11.0},  // below 1/11: no step at all
        {100, 11.0, 0.5f, 105, 11.0},   // the 30 ms frame: 5 px
        // The upper limit, y 7 (the core's top half, 3, above line 10):
        {13, -5.0, 1.0f, 8, -5.0}, // one step inside: moves on
        {12, -5.0, 1.0f, 7, 0.0},  // landing on it stops the paddle there
        {11, -5.0, 1.0f, 7, 0.0},  // one step past it: held at 7
        {8, -11.0, 1.0f, 7, 0.0},  // well past it
        {7, 11.0, 0.01f, 7, 0.0},  // resting on the upper limit stops it
        // The lower limit, y 187 (234 - 50 + 3):
        {175, 11.0, 1.0f, 186, 11.0},  // one step inside: moves on
        {176, 11.0, 1.0f, 187, 0.0},   // landing on it stops the paddle there
        {177, 11.0, 1.0f, 187, 0.0},   // one step past it: held at 187
        {180, 11.0, 1.0f, 187, 0.0},   // well past it
        {186, 11.0, 0.1f, 187, 0.0},   // landing exactly on the lower limit
        {187, -11.0, 0.01f, 187, 0.0}, // resting on the lower limit stops it
        {95, 11.0, 10000.0f, 7, 0.0},  // 110095 wraps to -20977, then the upper limit
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(6) << "paddle at y " << c.y
                                        << " speed " << c.speed << " move(" << c.scale << ")");
        Player p = paddleAt(c.y, c.speed);
        p.move(c.scale);
        EXPECT_EQ(p.pos.y, c.expectedY) << "y after the move";
        EXPECT_EQ(p.speed, c.expectedSpeed) << "speed after the move (0: stopped at a limit)";
        EXPECT_EQ(p.pos.x, 1) << "move() changed x";
        EXPECT_EQ(p.pos.h, 50) << "move() changed the height";
    }
}

TEST(Paddle, VeryLongFrameWrapsBeforeTheLimits)
{
    // 95 + 11 * 2980 = 32875 wraps to -32661: the upper limit, not the lower, applies.
    Player p = paddleAt(95, 11.0);
    p.move(2980.0f);
    EXPECT_EQ(p.pos.y, 7) << "y after 95 + 32780 (wraps to -32661, held at the upper limit)";
    // 95 + 11 * 5960 = 65655 wraps to 119: inside the court, no limit at all.
    Player q = paddleAt(95, 11.0);
    q.move(5960.0f);
    EXPECT_EQ(q.pos.y, 119) << "y after 95 + 65560 (wraps to 119)";
    EXPECT_EQ(q.speed, 11.0) << "speed after wrapping to 119 (no limit reached)";
}

TEST(Paddle, Scores)
{
    Player p = paddleAt(95, 0.0);
    EXPECT_EQ(p.getScore(), 0) << "score of a new paddle";
    p.incScore();
    p.incScore();
    p.incScore();
    EXPECT_EQ(p.getScore(), 3) << "score after three incScore()";
    p.setSpeed(-11.0);
    p.reset();
    EXPECT_EQ(p.getScore(), 0) << "score after reset() from 3";
    EXPECT_EQ(p.speed, 0.0) << "speed after reset() from -11";
    EXPECT_EQ(p.pos.y, 95) << "reset() moved the paddle";
    p.score = 4.9;
    EXPECT_EQ(p.getScore(), 4) << "getScore() of a stored 4.9 (read truncated)";
}

TEST(Paddle, SetWorldPosMovesOnlyTheCorner)
{
    Player p = paddleAt(95, 0.0);
    p.setWorldPos(-3, 300);
    EXPECT_EQ(p.pos.x, -3) << "x after setWorldPos(-3, 300)";
    EXPECT_EQ(p.pos.y, 300) << "y after setWorldPos(-3, 300)";
    EXPECT_EQ(p.pos.w, 11) << "setWorldPos changed the width";
    EXPECT_EQ(p.pos.h, 50) << "setWorldPos changed the height";
}

} // namespace
