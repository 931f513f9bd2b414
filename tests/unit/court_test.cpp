// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include <gtest/gtest.h>

#include "init.h"

namespace {

void expectRect(const SDL_Rect& r, int x, int y, int w, int h, const char* what)
{
    EXPECT_EQ(r.x, x) << what;
    EXPECT_EQ(r.y, y) << what;
    EXPECT_EQ(r.w, w) << what;
    EXPECT_EQ(r.h, h) << what;
}

TEST(Court, StaticStartValues)
{
    // Nothing in this binary has touched the globals before this test runs
    // except the static construction itself.
    EXPECT_EQ(numPlayers, 2);
    EXPECT_EQ(ballType, 0);
    EXPECT_EQ(quitFlag, 0);
    EXPECT_EQ(timeScaler, 1.0f);
    EXPECT_EQ(screen, nullptr);
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(scoreText[0], nullptr);
    EXPECT_EQ(scoreText[1], nullptr);
    EXPECT_EQ(txtClr.r | txtClr.g | txtClr.b, 0);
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
        TrovBall.pos = {0, 40, 3, 0};
        TrovBall.speedX = -14;
        TrovBall.speedY = 0;
        TrovBall.pauseTime = -30;

        ballType = style;
        Players[0].reset();
        Players[1].reset();
        initPlayers();

        expectRect(Players[0].clip, 1, 1, 11, 50, "left clip");
        expectRect(Players[0].core, 3, 6, 8, 39, "left core");
        expectRect(Players[0].pos, 1, 95, 11, 50, "left pos");
        expectRect(Players[1].clip, 25, 1, 11, 50, "right clip");
        expectRect(Players[1].core, 27, 6, 8, 39, "right core");
        expectRect(Players[1].pos, 307, 95, 11, 50, "right pos");
        for (const Player& p : Players) {
            EXPECT_EQ(p.speed, 0.0);
            EXPECT_EQ(p.score, 0.0);
        }
        expectRect(TrovBall.clip, 1 + 13 * style, 114, 12, 12, "ball clip");
        expectRect(TrovBall.pos, 154, 114, 12, 12, "ball pos");
        EXPECT_EQ(TrovBall.speedX, 14.0);
        EXPECT_EQ(TrovBall.speedY, 14.0);
        EXPECT_EQ(TrovBall.pauseTime, 3.0);
    }
    ballType = 0;
}

TEST(Court, SetupLeavesSpeedAndScoreAlone)
{
    Players[0].score = 3;
    Players[1].speed = 11;
    initPlayers();
    EXPECT_EQ(Players[0].score, 3.0);
    EXPECT_EQ(Players[1].speed, 11.0);
    Players[0].reset();
    Players[1].reset();
}

} // namespace
