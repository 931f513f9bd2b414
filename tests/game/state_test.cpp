// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The simulation step and the win check: the frame clock, points, wall and
// paddle bounces with their sounds, and the ball at the left edge.
#include <gtest/gtest.h>

#include "game.h"
#include "init.h"
#include "randgen.h"
#include "support.h"

namespace {

// A new game's court, its sounds loaded, and its clock started by a first
// step at `start`.
void newGameAt(Uint32 start)
{
    newCourt();
    if (hitSound.chunk == nullptr) {
        ASSERT_EQ(loadSounds(), 0) << "loading the bounce samples";
    }
    fake::now = start;
    resetGame = 1;
    updateState();
}

void stepAfter(Uint32 ms)
{
    fake::now += ms;
    updateState();
}

TEST(FrameClock, FirstStepCounts30msAndLaterStepsTheTimeBetweenReadings)
{
    newGameAt(1000);
    EXPECT_EQ(timeScaler, 0.5f) << "the first step's time scale: 30 ms";
    EXPECT_EQ(resetGame, 0) << "resetGame after the first step";
    stepAfter(60); // measured from the first step's reading at 1000
    EXPECT_EQ(timeScaler, 1.0f) << "the time scale of a 60 ms step";
    stepAfter(16);
    EXPECT_EQ(timeScaler, 16.0f / 60.0f) << "the time scale of a 16 ms step";
}

TEST(FrameClock, SecondReadingIsTheOneThatCounts)
{
    newCourt();
    fake::now = 1000;
    fake::tickStep = 5; // the clock moves on 5 ms between the two readings
    resetGame = 1;
    updateState();
    // 1005 - (1000 - 30)
    EXPECT_EQ(timeScaler, 35.0f / 60.0f)
        << "the first step's time scale, measured to the second reading";
    fake::now = 1065;
    updateState(); // readings 1065 and 1070, measured from 1005
    EXPECT_EQ(timeScaler, 65.0f / 60.0f) << "the time scale from the previous second reading";
}

TEST(FrameClock, StandingClockMovesNothing)
{
    newGameAt(1000);
    double pause = TrovBall.pauseTime;
    Players[0].speed = 11.0;
    SDL_Rect paddle = Players[0].pos;
    stepAfter(0);
    EXPECT_EQ(timeScaler, 0.0f) << "the time scale of a step with the clock standing";
    EXPECT_EQ(TrovBall.pauseTime, pause) << "the serve delay with the clock standing";
    EXPECT_EQ(Players[0].pos, paddle) << "the paddle with the clock standing";
}

TEST(FrameClock, AcrossTheWrapOfTheTickCounter)
{
    newGameAt(4294967290u);
    fake::now = 4;
    updateState();
    EXPECT_EQ(timeScaler, 10.0f / 60.0f) << "the time scale across the wrap: 10 ms";
}

// The ball in play at (x, y) with the given speeds.
void ballInPlay(int x, int y, double sx, double sy)
{
    TrovBall.pauseTime = -1.0;
    TrovBall.pos.x = static_cast<Sint16>(x);
    TrovBall.pos.y = static_cast<Sint16>(y);
    TrovBall.speedX = sx;
    TrovBall.speedY = sy;
}

TEST(Simulation, PointsGoToTheSideWhoseOpponentLetTheBallOut)
{
    // Out on the right: the left side scores, and the ball waits at the centre.
    newGameAt(1000);
    ballInPlay(319, 150, 14.0, 0.0);
    stepAfter(60);
    EXPECT_EQ(Players[0].getScore(), 1) << "the left side's score after the ball left on the right";
    EXPECT_EQ(Players[1].getScore(), 0) << "the right side's score";
    EXPECT_EQ(TrovBall.pos, (SDL_Rect{154, 114, 12, 12})) << "the ball served again at the centre";
    EXPECT_EQ(TrovBall.pauseTime, 2.0) << "the serve delay after a point";
    EXPECT_EQ(fake::plays, std::vector<fake::Play>{}) << "sounds of a point";

    // Out on the left, past a paddle that stands elsewhere: the right side scores.
    newGameAt(1000);
    Players[0].pos.y = 7;
    ballInPlay(2, 150, -14.0, 0.0);
    stepAfter(60);
    EXPECT_EQ(Players[0].getScore(), 0) << "the left side's score after the ball left on the left";
    EXPECT_EQ(Players[1].getScore(), 1) << "the right side's score";
    EXPECT_EQ(fake::plays, std::vector<fake::Play>{}) << "sounds of a point";
}

TEST(Simulation, WallBounceSoundsOnChannel2AndScoresNothing)
{
    newGameAt(1000);
    ballInPlay(150, 14, 0.0, -5.0);
    stepAfter(60);
    EXPECT_EQ(TrovBall.pos.y, 12) << "the ball's y after the wall bounce";
    EXPECT_EQ(TrovBall.speedY, 5.0) << "the ball's vertical speed after the wall bounce";
    // Centred, at full volume, once, on the wall sound's own sample.
    EXPECT_EQ(fake::plays, (std::vector<fake::Play>{{2, 255, 0, 0, 0, -1, wallSound.chunk}}))
        << "the sounds of a wall bounce";
    EXPECT_EQ(Players[0].score + Players[1].score, 0.0) << "points for a wall bounce";
}

struct HitCase {
    int xBefore; // moved 7 px in a 30 ms frame
    int y;       // the ball's top; the paddle stands at y = 95, 50 high
    bool hit;
};

TEST(Simulation, LeftPaddleHitsOnlyPastItsFace)
{
    const HitCase cases[] = {
        {2, 100, true},   // x -5: the ball has reached the screen edge behind the paddle
        {-2, 100, true},  // x -9: one step inside the band's outer end
        {-3, 100, true},  // x -10
        {-4, 100, false}, // x -11: gone
        {5, 100, true},   // x -2
        {6, 100, true},   // x -1: the band's inner end
        {7, 100, false},  // x 0: touching the paddle's face does not count
        {2, 94, false},   // top above the paddle's top edge
        {2, 95, false},   // top on the paddle's top edge
        {2, 96, true},    {2, 97, true},   {2, 143, true},
        {2, 144, true},   {2, 145, false}, // top on the paddle's bottom edge
        {2, 146, false},
    };
    for (const HitCase& c : cases) {
        newGameAt(1000);
        ballInPlay(c.xBefore, c.y, -14.0, 0.0);
        setRandomState(0); // the next draw of getRandom(14) is 13
        stepAfter(30);
        SCOPED_TRACE(testing::Message() << "x " << c.xBefore - 7 << ", y " << c.y);
        if (c.hit) {
            EXPECT_EQ(TrovBall.pos.x, 12) << "the ball's x after a left hit";
            EXPECT_EQ(TrovBall.speedX, 14.0) << "the ball's horizontal speed after a left hit";
            EXPECT_EQ(TrovBall.speedY, 13.0)
                << "the ball's vertical speed after a left hit: the generator's draw";
            // On the listener's left, at full volume, once; and the right
            // paddle's test, after it, is false.
            EXPECT_EQ(fake::plays,
                      (std::vector<fake::Play>{{1, 255, 270, 0, 0, -1, hitSound.chunk}}))
                << "the sounds of a left hit";
        } else {
            EXPECT_EQ(TrovBall.speedX, -14.0) << "the ball's horizontal speed without a hit";
            EXPECT_EQ(fake::plays, std::vector<fake::Play>{}) << "sounds without a hit";
        }
    }
}

TEST(Simulation, RightPaddleHitsFrom308To329)
{
    const HitCase cases[] = {
        {299, 100, false}, // x 306
        {300, 100, false}, // x 307, the paddle's own x
        {301, 100, true},  // x 308
        {302, 100, true},  // x 309
        {321, 100, true},  // x 328
        {322, 100, true},  // x 329
        {323, 100, false}, // x 330: still on the court, and lost
        {324, 100, false}, // x 331
        {301, 94, false},  {301, 95, false},  {301, 96, true},   {301, 143, true},
        {301, 144, true},  {301, 145, false}, {301, 146, false},
    };
    for (const HitCase& c : cases) {
        newGameAt(1000);
        ballInPlay(c.xBefore, c.y, 14.0, 0.0);
        stepAfter(30);
        SCOPED_TRACE(testing::Message() << "x " << c.xBefore + 7 << ", y " << c.y);
        if (c.hit) {
            EXPECT_EQ(TrovBall.pos.x, 295) << "the ball's x after a right hit";
            EXPECT_EQ(TrovBall.speedX, -14.0) << "the ball's horizontal speed after a right hit";
            // On the listener's right, at full volume, once.
            EXPECT_EQ(fake::plays,
                      (std::vector<fake::Play>{{1, 255, 90, 0, 0, -1, hitSound.chunk}}))
                << "the sounds of a right hit";
            EXPECT_EQ(hitSound.angle, 90) << "hitSound's angle after a right hit";
        } else {
            EXPECT_EQ(TrovBall.speedX, 14.0) << "the ball's horizontal speed without a hit";
            EXPECT_EQ(fake::plays, std::vector<fake::Play>{}) << "sounds without a hit";
        }
    }
}

TEST(Simulation, SoundThatDoesNotPlaySaysSoTwiceAndTheBallStillBounces)
{
    struct Case {
        const char* what;
        int x, y;
        double sx, sy;
    };
    const Case cases[] = {
        {"wall", 150, 13, 0.0, -5.0},
        {"left paddle", 2, 100, -14.0, 0.0},
    };
    for (const Case& c : cases) {
        newGameAt(1000);
        fake::failPlays = true;
        ballInPlay(c.x, c.y, c.sx, c.sy);
        double before = c.sx != 0.0 ? TrovBall.speedX : TrovBall.speedY;
        std::vector<std::string> lines = splitLines(captureOutput([] { stepAfter(30); }));
        double after = c.sx != 0.0 ? TrovBall.speedX : TrovBall.speedY;
        EXPECT_EQ(after, -before) << "the ball's speed after a " << c.what
                                  << " bounce whose sound did not play";
        EXPECT_EQ(lines, (std::vector<std::string>{"Mix_PlayChannel: the test refuses to play",
                                                   "Mix_PlayChannel: the test refuses to play"}))
            << "what a " << c.what << " bounce whose sound did not play printed";
    }
}

// Plays frames of `ms` with the ball heading left past a paddle that stands
// elsewhere, drawing each frame's ball as the game does; returns the frames
// until the right side scored, or 0 when it never did.
int framesUntilTheBallLeavesOnTheLeft(Uint32 ms)
{
    newGameAt(1000);
    Players[0].pos.y = 7;
    ballInPlay(20, 150, -14.0, 0.0);
    for (int frame = 1; frame <= 200; ++frame) {
        stepAfter(ms);
        if (Players[1].getScore() == 1)
            return frame;
        drawBall();
    }
    return 0;
}

TEST(Simulation, BallLeavesOnTheLeftWith30msFramesAndClingsWithShorterOnes)
{
    ASSERT_TRUE(loadPictures()) << "loading the fixture pictures";
    // 7 px a step: once clipped at the edge, the next step is past its width.
    EXPECT_EQ(framesUntilTheBallLeavesOnTheLeft(30), 5)
        << "frames until the ball leaves with 30 ms frames";
    // 5 px a step: each drawing puts it back at x 0 with 7 columns left,
    // and -5 is not out for a ball 7 wide.
    EXPECT_EQ(framesUntilTheBallLeavesOnTheLeft(25), 0)
        << "frames until the ball leaves with 25 ms frames: never";
    EXPECT_EQ(TrovBall.pos.x, 0) << "the clinging ball's x";
    EXPECT_EQ(TrovBall.pos.w, 7) << "the clinging ball's visible width";
    freePictures();
}

struct WinCase {
    int left, right, flagBefore, flagAfter;
};

TEST(WinCheck, FiveWinsAndTheRightSideIsAskedLast)
{
    const WinCase cases[] = {
        {4, 4, 0, 0},   {5, 0, 0, 1}, {0, 5, 0, 2}, {6, 3, 0, 1}, {3, 6, 0, 2},
        {4, 0, 0, 0},   {0, 4, 0, 0}, {5, 5, 0, 2}, // both at 5: the right side's answer comes last
        {5, 2, -1, 1},  // Escape in the winning frame: the game ends as won
        {4, 4, -1, -1}, // never cleared
        {2, 5, 1, 2},
    };
    for (const WinCase& c : cases) {
        Players[0].score = c.left;
        Players[1].score = c.right;
        quitFlag = c.flagBefore;
        checkWinConditions();
        EXPECT_EQ(quitFlag, c.flagAfter) << "quitFlag after the win check at " << c.left << ":"
                                         << c.right << ", from quitFlag " << c.flagBefore;
    }
}

} // namespace
