// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The input step: keys to paddle speeds, Escape, the event queue, and the
// computer opponent.
#include <gtest/gtest.h>

#include <vector>

#include "frame.h"
#include "game.h"
#include "init.h"
#include "randgen.h"
#include "support.h"

namespace {

struct KeyCase {
    std::vector<SDLKey> held;
    double left;
    double right;
};

TEST(Input, KeysSetThePaddleSpeedsOfATwoPlayerGame)
{
    const KeyCase cases[] = {
        {{}, 0.0, 0.0}, // no key: the paddle stops, there is no inertia
        {{SDLK_DOWN}, 11.0, 0.0},
        {{SDLK_UP}, -11.0, 0.0},
        {{SDLK_DOWN, SDLK_UP}, 11.0, 0.0}, // Down wins
        {{SDLK_LALT}, 0.0, 11.0},
        {{SDLK_SPACE}, 0.0, -11.0},
        {{SDLK_LALT, SDLK_SPACE}, 0.0, 11.0}, // Left Alt wins
        {{SDLK_UP, SDLK_SPACE}, -11.0, -11.0},
    };
    for (const KeyCase& c : cases) {
        newCourt();
        numPlayers = 2;
        Players[0].speed = 7.0;
        Players[1].speed = 7.0;
        fake::press(c.held);
        updateInputs();
        const std::string held = fake::Script::names(c.held);
        EXPECT_EQ(Players[0].speed, c.left) << "the left paddle's speed with " << held << " held";
        EXPECT_EQ(Players[1].speed, c.right) << "the right paddle's speed with " << held << " held";
        EXPECT_EQ(quitFlag, 0) << "quitFlag after the input step";
    }
}

TEST(Input, OnePlayerGameIgnoresTheSecondPlayersKeys)
{
    newCourt();
    numPlayers = 1;
    // The ball waits at the centre and the right paddle's centre is on line
    // 120: the computer holds it still whatever Left Alt and Space say.
    for (SDLKey k : {SDLK_LALT, SDLK_SPACE}) {
        Players[1].speed = 7.0;
        fake::press({k});
        updateInputs();
        EXPECT_EQ(Players[1].speed, 0.0)
            << "the computer's right paddle, whatever the second player's keys";
    }
}

TEST(Input, NoPlayerCountLeavesTheRightPaddleAlone)
{
    newCourt();
    numPlayers = 0;
    Players[1].speed = 7.0;
    fake::press({SDLK_LALT, SDLK_DOWN});
    updateInputs();
    EXPECT_EQ(Players[1].speed, 7.0) << "the right paddle with no player count";
    EXPECT_EQ(Players[0].speed, 11.0) << "the left paddle with Down held";
}

TEST(Input, EscapeAbandonsTheGameAndTheSpeedsStand)
{
    newCourt();
    numPlayers = 2;
    fake::press({SDLK_ESCAPE, SDLK_DOWN, SDLK_SPACE});
    updateInputs();
    EXPECT_EQ(quitFlag, -1) << "quitFlag with Escape held";
    EXPECT_EQ(Players[0].speed, 11.0) << "the left paddle's speed still set in the Escape frame";
    EXPECT_EQ(Players[1].speed, -11.0) << "the right paddle's speed still set in the Escape frame";
}

struct EventCase {
    const char* what;
    std::vector<Uint8> events; // pushed in this order before the input step
    std::vector<SDLKey> held;
    int quitFlag;
    bool closeRequested;
};

TEST(Input, EventsAreDrainedAndAWindowCloseRequestLeavesTheGame)
{
    const EventCase cases[] = {
        // Only the key state counts: an Escape key event with Escape not held
        // does nothing.
        {"an Escape key event", {SDL_KEYDOWN}, {}, 0, false},
        {"a window-close request", {SDL_QUIT}, {}, -1, true},
        {"a close request behind a key event", {SDL_KEYDOWN, SDL_QUIT}, {}, -1, true},
        {"a close request before a key event", {SDL_QUIT, SDL_KEYUP}, {}, -1, true},
        {"a close request with Escape held", {SDL_QUIT}, {SDLK_ESCAPE}, -1, true},
        {"no event", {}, {}, 0, false},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.what);
        newCourt();
        numPlayers = 2;
        for (Uint8 type : c.events) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.sym = SDLK_ESCAPE;
            ASSERT_EQ(SDL_PushEvent(&event), 0) << "pushing an event of type " << int(type);
        }
        fake::press(c.held);
        updateInputs();
        SDL_Event left;
        EXPECT_EQ(SDL_PollEvent(&left), 0) << "events left in the queue after the input step";
        EXPECT_EQ(quitFlag, c.quitFlag) << "quitFlag after the input step";
        EXPECT_EQ(closeRequested, c.closeRequested) << "closeRequested after the input step";
        // The speeds are set as in any frame.
        EXPECT_EQ(Players[0].speed, 0.0) << "the left paddle's speed";
    }
}

TEST(Input, AWindowCloseRequestMadeEarlierStillLeavesTheGame)
{
    // Noted in a frame or a menu before, with the queue empty now.
    newCourt();
    numPlayers = 1;
    closeRequested = true;
    updateInputs();
    EXPECT_EQ(quitFlag, -1) << "quitFlag with a close request noted before";
}

TEST(Input, WhileTheBallWaitsTheGeneratorMovesTwoStepsAndTheServeStays)
{
    newCourt();
    numPlayers = 1;
    setRandomState(777);
    getRandom(2);
    getRandom(2);
    std::int32_t afterTwo = getRandomState();

    setRandomState(777);
    updateInputs(); // the ball waits for its serve
    EXPECT_EQ(getRandomState(), afterTwo)
        << "the generator after one input step while the ball waits: two draws";
    EXPECT_EQ(TrovBall.speedX, 14.0) << "the serve's horizontal speed";
    EXPECT_EQ(TrovBall.speedY, 14.0) << "the serve's vertical speed";

    TrovBall.pauseTime = -0.5; // in play
    setRandomState(777);
    updateInputs();
    EXPECT_EQ(getRandomState(), 777)
        << "the generator after an input step with the ball in play: untouched";
}

struct AiCase {
    const char* what;
    double pauseTime;
    int ballY;   // the ball is 12 high: its centre is 6 lower
    int paddleY; // the paddle is 50 high: its centre is 25 lower
    double speed;
};

TEST(Input, ComputerSteersTheRightPaddle)
{
    const AiCase cases[] = {
        {"in play, ball 10 below", 0.0, 124, 95, 10.0},
        {"in play, ball 11 below: a human's speed", 0.0, 125, 95, 11.0},
        {"in play, ball 12 below: no faster than a human", 0.0, 126, 95, 11.0},
        {"in play, ball far below", -3.0, 200, 7, 11.0},
        {"in play, ball 1 below", 0.0, 115, 95, 1.0},
        {"in play, ball 1 above", 0.0, 113, 95, -1.0},
        {"in play, ball 10 above", 0.0, 104, 95, -10.0},
        {"in play, ball 11 above", 0.0, 103, 95, -11.0},
        {"in play, ball 12 above", 0.0, 102, 95, -11.0},
        {"in play, ball far above", 0.0, 12, 187, -11.0},
        {"in play, centres equal", 0.0, 114, 95, 0.0},
        {"waiting, paddle on line 120", 2.0, 114, 95, 0.0},
        {"waiting, paddle 1 above the line", 2.0, 114, 94, 1.0},
        {"waiting, paddle 1 below the line", 2.0, 114, 96, -1.0},
        {"waiting, paddle 20 above the line", 2.0, 114, 75, 11.0},
        {"waiting, paddle 5 below the line", 2.0, 114, 100, -5.0},
        {"waiting, paddle 5 above the line", 2.0, 114, 90, 5.0},
        // Not a place the game puts a waiting ball: the direction comes from
        // line 120, the step from the distance to the ball.
        {"waiting, ball below the paddle", 2.0, 124, 100, -5.0},
        {"waiting, paddle on line 120, the ball 10 below it", 2.0, 124, 95, 0.0},
    };
    for (const AiCase& c : cases) {
        newCourt();
        numPlayers = 1;
        TrovBall.pauseTime = c.pauseTime;
        TrovBall.pos.y = static_cast<Sint16>(c.ballY);
        Players[1].pos.y = static_cast<Sint16>(c.paddleY);
        Players[1].speed = 99.0;
        updateInputs();
        EXPECT_EQ(Players[1].speed, c.speed) << "the computer's speed, " << c.what;
    }
}

} // namespace
