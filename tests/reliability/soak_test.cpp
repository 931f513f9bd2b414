// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// A fixed set of seeded games through the real game module, with random keys,
// random frame lengths from 0 to 250 ms, rare stalls of seconds and games that
// cross the wrap of the 32-bit tick counter. Every game must end; the court's
// limits, the scores, the time scale and the ownership of every surface and
// sample must hold after every frame.
//
// Game n is played from seed n alone: its keys, frame lengths, player count,
// ball style, the game's own generator and the tick count it starts at. So a
// failure names its game, and that game can be played again by itself.
//
//   build/tests/reliability/soak_tests                       the default set, games 0 to 499
//   QUORVEL_SOAK_GAMES=5000 build/tests/reliability/soak_tests   games 0 to 4999
//   QUORVEL_SOAK_GAME=123 build/tests/reliability/soak_tests     game 123 alone
//   QUORVEL_SOAK_SECONDS=600 ctest -R Soak -j5    games 0, 1, 2, ... for ten
//                                               minutes (a release check)
//
// The set is played in five parts, Games/SoakPart.SeededGamesKeepEveryRule/0
// to /4, which ctest runs side by side. QUORVEL_SOAK_SECONDS is the time of
// each part; run straight from the binary, the parts play one after another.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>

#include "child.h"
#include "doubles.h"
#include "fixtures.h"
#include "game.h"
#include "init.h"
#include "randgen.h"
#include "sound.h"
#include "startup.h"
#include "suite_setup.h"

namespace {

// Every game ends well within this many frames: a rally at the shortest
// frames lasts a few hundred, and a game has at most nine points.
constexpr long maxFramesPerGame = 200000;
// About one game in this many starts shortly before the tick counter wraps...
constexpr unsigned wrapEvery = 10;
// ...at most this many ms before it: less than the serve delays of any game
// that gets as far as its second point, so nearly all of them cross it.
constexpr Uint32 wrapLeadMs = 8000;
// The default set of games.
constexpr long defaultGames = 500;
// The time scale counts in steps of this many ms: a 60 ms frame is 1.0...
constexpr float timeUnitMs = 60.0f;
// ...and every frame lasts at least this many ms (the frame's wait).
constexpr Uint32 shortestFrameMs = 30;
// What the game counts its first frame as (the time before it is not seen):
// one of the shortest.
constexpr float firstFrameScale = static_cast<float>(shortestFrameMs) / timeUnitMs;

std::mt19937 rng;
long frames = 0;     // frames of all games of this part
long gameIndex = 0;  // the game being played
long gameFrames = 0; // frames of this game
long framesAtFlip = 0;
long pollsThisGame = 0;
long pollsAtFlip = 0;
Uint32 readingAtLastFrame = 0; // the simulation step's reading in the last frame
Uint32 startTick = 0;
bool crossedWrap = false;
int violations = 0;

int uniform(int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// The keys a game holds at present: the random ones it chose last.
std::vector<SDLKey> held;

std::string where()
{
    return "game " + std::to_string(gameIndex) + " (seed " + std::to_string(gameIndex) +
           ", replay alone with QUORVEL_SOAK_GAME=" + std::to_string(gameIndex) + ") frame " +
           std::to_string(gameFrames);
}

void expectThat(bool ok, const std::string& what)
{
    if (!ok && violations++ < 20)
        ADD_FAILURE() << what << " in " << where();
}

// Once a frame, as the input step reads the keys: new keys now and then,
// and the frame's length (which the frame's wait makes at least
// shortestFrameMs).
void onKeyRead(long)
{
    ++pollsThisGame;
    if (uniform(0, 9) == 0) {
        held.clear();
        for (SDLKey k : {SDLK_UP, SDLK_DOWN, SDLK_LALT, SDLK_SPACE})
            if (uniform(0, 2) == 0)
                held.push_back(k);
    }
    fake::press(held);
    fake::keys[SDLK_ESCAPE] = uniform(0, 3999) == 0 ? 1 : 0;
    fake::now += static_cast<Uint32>(uniform(0, 250));
    if (uniform(0, 999) == 0)
        fake::now += static_cast<Uint32>(uniform(1000, 8000)); // a stall
}

void onFlip()
{
    ++frames;
    ++gameFrames;
    if (fake::now < startTick)
        crossedWrap = true;
    for (int side = 0; side < 2; ++side) {
        const Player& p = Players[side];
        expectThat(p.pos.y >= 7 && p.pos.y <= 187, "paddle " + std::to_string(side) + " y " +
                                                       std::to_string(p.pos.y) + " outside 7..187");
        expectThat(p.score >= 0 && p.score <= 5, "score " + std::to_string(p.score) + " of side " +
                                                     std::to_string(side) + " outside 0..5");
    }
    if (TrovBall.pauseTime <= 0.0)
        expectThat(TrovBall.pos.y >= 12 && TrovBall.pos.y <= 217,
                   "ball y " + std::to_string(TrovBall.pos.y) + " outside 12..217");
    // The frame's ball is on the court, or wholly right of it: never
    // clipped away on the left or above, the one blit whose write-back the
    // SDL 1.2 libraries differ in (drawBall evens it out), so games never
    // depend on that.
    expectThat(TrovBall.pos.w > 0 || TrovBall.pos.x >= 320,
               "the ball drawn clipped away at x " + std::to_string(TrovBall.pos.x) + ", y " +
                   std::to_string(TrovBall.pos.y));
    for (SDL_Surface* s : scoreText)
        expectThat(s == nullptr || fake::isLive(s), "a score text that is not a live surface");

    // A flip with no key reading since the last one is the end screen's.
    if (pollsThisGame == pollsAtFlip)
        return;
    pollsAtFlip = pollsThisGame;
    // Nothing reads the clock between the simulation step's second reading
    // and the flip, and nothing moves it: now is that reading. The time scale
    // is the true time since the previous step, across the wrap too.
    Uint32 reading = fake::now;
    float expected = framesAtFlip == 0
                         ? firstFrameScale
                         : static_cast<float>(reading - readingAtLastFrame) / timeUnitMs;
    expectThat(timeScaler == expected, "time scale " + std::to_string(timeScaler) + ", expected " +
                                           std::to_string(expected) + " (clock " +
                                           std::to_string(readingAtLastFrame) + " to " +
                                           std::to_string(reading) + ")");
    readingAtLastFrame = reading;
    ++framesAtFlip;
}

struct Outcome {
    bool won = false;
    bool abandoned = false;
    bool crossedWrap = false;
};

// Plays game `index` from its seed and checks what it leaves behind.
Outcome playGame(long index)
{
    gameIndex = index;
    std::seed_seq seed{static_cast<unsigned>(index), 20261222u};
    rng.seed(seed);
    numPlayers = uniform(1, 2);
    ballType = uniform(0, 3);
    setRandomState(static_cast<std::int32_t>(rng() & 0x7fffffff));
    startTick = uniform(1, wrapEvery) == 1
                    ? 0xFFFFFFFFu - static_cast<Uint32>(uniform(0, static_cast<int>(wrapLeadMs)))
                    : static_cast<Uint32>(rng());
    fake::reset();
    held.clear();
    // Random keys at every frame; a game still going after maxFramesPerGame
    // frames fails through the key script's guard.
    fake::Script script("soak game " + std::to_string(index) +
                            " (replay alone with QUORVEL_SOAK_GAME=" + std::to_string(index) + ")",
                        {}, maxFramesPerGame, onKeyRead);
    script.start();
    fake::onFlip = onFlip;
    fake::now = startTick;
    gameFrames = 0;
    framesAtFlip = 0;
    pollsThisGame = 0;
    pollsAtFlip = 0;
    crossedWrap = false;

    startGame();

    Outcome out;
    out.crossedWrap = crossedWrap;
    out.won = quitFlag == 1 || quitFlag == 2;
    out.abandoned = quitFlag == -1;
    if (!out.won && !out.abandoned)
        ADD_FAILURE() << "ended with quitFlag " << quitFlag << ": " << where();
    if (out.won) {
        int winner = quitFlag - 1;
        expectThat(Players[winner].getScore() == 5 && Players[1 - winner].getScore() < 5,
                   "won by side " + std::to_string(winner) + " at " +
                       std::to_string(Players[0].getScore()) + ":" +
                       std::to_string(Players[1].getScore()));
    }
    expectThat(hitSound.chunk == nullptr && wallSound.chunk == nullptr,
               "a sample still held after the game");
    expectThat(scoreText[0] == nullptr && scoreText[1] == nullptr,
               "a score text still held after the game");
    expectThat(fake::liveSurfaces() == 0,
               std::to_string(fake::liveSurfaces()) + " surfaces left after the game");
    expectThat(fake::liveChunks() == 0,
               std::to_string(fake::liveChunks()) + " samples left after the game");
    return out;
}

long setting(const char* name, long otherwise)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atol(text) : otherwise;
}

class Soak : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        shared.run([] {
            // Sounds go to the disk audio driver, which mixes as fast as it can
            // (the drain at the end of a game waits on the doubles' clock).
            MediaSetup setup;
            setup.fastAudio = true;
            ASSERT_EQ(startMedia(setup), "") << "the media did not start";
            // The fixture pictures, in the screen's own format, are drawn by
            // plain copies: the shipped court would take most of the time.
            std::string dir = makeTempDir();
            writeGameFixtures(dir);
            ASSERT_EQ(chdir(dir.c_str()), 0) << "entering the fixture folder";
        });
    }

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(shared.check()); }
    static SuiteSetUp shared;

    static void TearDownTestSuite()
    {
        fake::reset();
        stopMedia();
    }

    void TearDown() override
    {
        EXPECT_EQ(fake::counts.surfacesMade, fake::counts.surfacesFreed)
            << "surfaces made and freed";
        EXPECT_EQ(fake::counts.chunksMade, fake::counts.chunksFreed) << "samples made and freed";
        EXPECT_EQ(fake::counts.strayFrees, 0) << "frees of something not live";
    }
};

SuiteSetUp Soak::shared;

// The set is played in parts, side by side under ctest: part k plays games
// k, k + parts, k + 2 parts, ...
constexpr long parts = 5;

class SoakPart : public Soak, public testing::WithParamInterface<long> {};

TEST_P(SoakPart, SeededGamesKeepEveryRule)
{
    const long part = GetParam();
    const long only = setting("QUORVEL_SOAK_GAME", -1);
    const long seconds = setting("QUORVEL_SOAK_SECONDS", 0);
    const long count = setting("QUORVEL_SOAK_GAMES", defaultGames);
    if (only >= 0 && only % parts != part)
        GTEST_SKIP() << "game " << only << " is in part " << only % parts;

    auto start = std::chrono::steady_clock::now();
    auto goOn = [&](long i) {
        if (only >= 0)
            return i == only;
        if (seconds > 0)
            return std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds);
        return i < count;
    };
    long games = 0, won = 0, abandoned = 0, wrapped = 0;
    frames = 0;
    for (long i = only >= 0 ? only : part; goOn(i); i += parts) {
        Outcome out = playGame(i);
        ++games;
        won += out.won;
        abandoned += out.abandoned;
        wrapped += out.crossedWrap;
        if (HasFailure())
            break;
    }
    std::printf("soak part %ld: %ld games (%ld won, %ld abandoned, %ld across the tick wrap), "
                "%ld frames\n",
                part, games, won, abandoned, wrapped, frames);
    RecordProperty("games", static_cast<int>(games));
    RecordProperty("frames", static_cast<int>(frames));
    if (only >= 0 || HasFailure())
        return;
    // What every part of a whole set has to cover.
    EXPECT_GT(won, 0) << "games won, of " << games;
    EXPECT_GT(abandoned, 0) << "games abandoned, of " << games;
    EXPECT_GT(wrapped, 0) << "games across the tick counter's wrap, of " << games;
}

INSTANTIATE_TEST_SUITE_P(Games, SoakPart, testing::Range(0L, parts));

} // namespace
