// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include <gtest/gtest.h>

#include "init.h"

namespace {

// Each field has its own non-fatal check, so one wrong rectangle reports all its differing fields
// at once; what names the rectangle in those messages.
void expectRect(const SDL_Rect& r, int x, int y, int w, int h, const char* what)
{
    EXPECT_EQ(r.x, x) << what << " x";
    EXPECT_EQ(r.y, y) << what << " y";
    EXPECT_EQ(r.w, w) << what << " w";
    EXPECT_EQ(r.h, h) << what << " h";
}

// Of the globals checked here, the other Court tests change only ballType, and they put it back to
// 0.
TEST(Court, StaticStartValues)
{
    // Nothing in this binary has touched the globals before this test runs
    // except the static construction itself.
    EXPECT_EQ(numPlayers, 2) << "numPlayers at start";
    EXPECT_EQ(ballType, 0) << "ballType at start";
    EXPECT_EQ(quitFlag, 0) << "quitFlag at start";
    EXPECT_EQ(timeScaler, 1.0f) << "timeScaler at start";
    EXPECT_EQ(screen, nullptr) << "screen at start";
    EXPECT_EQ(font, nullptr) << "font at start";
    EXPECT_EQ(scoreText[0], nullptr) << "scoreText[0] at start";
    EXPECT_EQ(scoreText[1], nullptr) << "scoreText[1] at start";
    // The OR is 0 only if all three channels are 0. The int casts below print them as numbers, not
    // characters.
    EXPECT_EQ(txtClr.r | txtClr.g | txtClr.b, 0)
        << "txtClr at start is (" << int(txtClr.r) << "," << int(txtClr.g) << "," << int(txtClr.b)
        << "), not black";
}

TEST(Court, SetupForEveryBallStyle)
{
    for (int style = 0; style < 4; ++style) {
        // Whatever a previous game left behind.
        Players[0].score = 4;
        Players[1].score = 5;
        Players[0].speed = -11;
        Players[1].speed = 7;
        Players[0].pos = {1, 7, 11, 50};
        Players[1].pos = {307, 187, 11, 50};
        // Width 3 and height 0 are like a ball clipped by drawing. Resetting the ball alone keeps
        // such a size, so setup has to restore 12 x 12 itself.
        TrovBall.pos = {0, 40, 3, 0};
        TrovBall.speedX = -14;
        TrovBall.speedY = 0;
        TrovBall.pauseTime = -30;

        SCOPED_TRACE(testing::Message() << "ball style " << style);
        // Must be set before initPlayers(), which picks the ball's clip from it.
        ballType = style;
        // reset() clears speed and score; initPlayers() leaves both as they are, so the zeros
        // expected below depend on these calls.
        Players[0].reset();
        Players[1].reset();
        initPlayers();

        expectRect(Players[0].clip, 1, 1, 11, 50, "left clip");
        expectRect(Players[0].core, 3, 6, 8, 39, "left core");
        expectRect(Players[0].pos, 1, 95, 11, 50, "left pos");
        expectRect(Players[1].clip, 25, 1, 11, 50, "right clip");
        expectRect(Players[1].core, 27, 6, 8, 39, "right core");
        expectRect(Players[1].pos, 307, 95, 11, 50, "right pos");
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Players[i].speed, 0.0) << "Players[" << i << "].speed after reset and setup";
            EXPECT_EQ(Players[i].score, 0.0) << "Players[" << i << "].score after reset and setup";
        }
        // Styles sit 13 apart, a 12-wide ball plus a one-pixel gap: x is 1, 14, 27 and 40.
        expectRect(TrovBall.clip, 1 + 13 * style, 114, 12, 12, "ball clip");
        // Centred by half the clip size: 160 - 6 = 154 and 120 - 6 = 114.
        expectRect(TrovBall.pos, 154, 114, 12, 12, "ball pos");
        EXPECT_EQ(TrovBall.speedX, 14.0) << "ball speedX after setup";
        EXPECT_EQ(TrovBall.speedY, 14.0) << "ball speedY after setup";
        EXPECT_EQ(TrovBall.pauseTime, 3.0) << "ball pauseTime after setup";
    }
    ballType = 0;
}

TEST(Court, SetupLeavesSpeedAndScoreAlone)
{
    Players[0].score = 3;
    Players[1].speed = 11;
    initPlayers();
    EXPECT_EQ(Players[0].score, 3.0) << "initPlayers changed the left score";
    EXPECT_EQ(Players[1].speed, 11.0) << "initPlayers changed the right speed";
    // Clears the score and speed planted above so they don't carry over into later tests.
    Players[0].reset();
    Players[1].reset();
}

} // namespace
