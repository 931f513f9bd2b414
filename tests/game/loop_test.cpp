// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// startGame from its assets to its release: the frame loop and its wait, the
// ways a game ends, the drain and the release order, failed assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "game.h"
#include "init.h"
#include "lines.h"
#include "randgen.h"
#include "support.h"

namespace {

// What was live before the test's games, and how many stray frees.
fake::Counts atStart;

class GameLoop : public testing::Test {
protected:
    void SetUp() override { atStart = fake::counts; }
};

// After a game: nothing of it held, nothing playing, and every surface and
// sample it made freed once (`ownChunks` are the test's own, still live).
void expectReleased(long ownChunks = 0)
{
    EXPECT_EQ(hitSound.chunk, nullptr) << "the hit sample after the game";
    EXPECT_EQ(wallSound.chunk, nullptr) << "the wall sample after the game";
    EXPECT_EQ(scoreText[0], nullptr) << "the left score text after the game";
    EXPECT_EQ(scoreText[1], nullptr) << "the right score text after the game";
    EXPECT_EQ(Mix_Playing(-1), 0) << "channels still playing after the game";
    const fake::Counts& now = fake::counts;
    EXPECT_EQ(now.surfacesMade - atStart.surfacesMade, now.surfacesFreed - atStart.surfacesFreed)
        << "surfaces made and freed in the test";
    EXPECT_EQ(now.chunksMade - atStart.chunksMade,
              now.chunksFreed - atStart.chunksFreed + ownChunks)
        << "samples made and freed in the test";
    EXPECT_EQ(now.strayFrees, atStart.strayFrees) << "frees of surfaces or samples not live";
}

// Every game of these tests ends well within this many frames; the key
// script's guard fails one that does not.
constexpr long maxFrames = 20000;

// The keys of a whole game: `held` in every frame, and `each` at every
// frame after them (it may hold Escape).
std::unique_ptr<fake::Script> script;
void playKeys(const std::string& name, const std::vector<SDLKey>& held,
              std::function<void(long frame)> each = nullptr)
{
    script = std::make_unique<fake::Script>("game loop: " + name,
                                            std::vector<fake::Step>{{held, maxFrames}}, 0, each);
    script->start();
}

TEST_F(GameLoop, EscapeHeldFromTheStartEndsAfterOneFrame)
{
    fake::reset();
    fake::now = 5000;
    numPlayers = 1;
    playKeys("Escape held", {SDLK_ESCAPE});
    float firstScale = -1.0f;
    fake::onFlip = [&] { firstScale = timeScaler; };

    startGame();

    EXPECT_EQ(quitFlag, -1) << "quitFlag after Escape";
    EXPECT_EQ(fake::keyReads, 1) << "frames read: one";
    EXPECT_EQ(fake::flips, 1) << "flips: the frame's own, no end screen";
    EXPECT_EQ(fake::fades, std::vector<int>{1000}) << "fade requests of the abandoned game";
    // The frame's wait and nothing else: no hold, nothing to drain.
    EXPECT_EQ(fake::delays, std::vector<Uint32>{30})
        << "waits: the frame's own, no hold, nothing to drain";
    EXPECT_EQ(firstScale, 0.5f) << "the first frame's time scale, counted as 30 ms";
    expectReleased();
}

// Each side's win shows that side's own banner under the game-over banner:
// the sheet's row 58 for the left side, row 30 for the right. In a
// two-player game with no keys held, the winner's paddle is put in the
// ball's way before every frame and the loser's at the far end of its
// track from the ball.
TEST_F(GameLoop, EachSidesWinShowsItsOwnBanner)
{
    struct WinCase {
        const char* side;
        int winner;   // index in Players
        int quitFlag; // as the win check sets it
        int row;      // the winner banner's sheet row
    };
    for (const WinCase& c : {WinCase{"left", 0, 1, 58}, WinCase{"right", 1, 2, 30}}) {
        SCOPED_TRACE(std::string("the ") + c.side + " side wins");
        fake::reset();
        numPlayers = 2;
        setRandomState(20240611);
        int readsAtLastFlip = 0;
        int endScreens = 0;
        Px gameOverStart, winnerStart, winnerEnd;
        playKeys(std::string("the ") + c.side + " side in the ball's way", {}, [&](long) {
            Player& wins = Players[c.winner];
            Player& loses = Players[1 - c.winner];
            const int ballMiddle = TrovBall.pos.y + 6;
            const int inTheWay = std::clamp(ballMiddle - wins.pos.h / 2, 7, 187);
            wins.pos.y = static_cast<Sint16>(inTheWay);
            loses.pos.y = static_cast<Sint16>(ballMiddle < 120 ? 187 : 7);
        });
        fake::onFlip = [&] {
            if (fake::keyReads == readsAtLastFlip) {
                ++endScreens;
                gameOverStart = at(0, 88);
                winnerStart = at(0, 152);
                winnerEnd = at(319, 178);
            }
            readsAtLastFlip = fake::keyReads;
        };

        startGame();

        EXPECT_EQ(quitFlag, c.quitFlag) << "quitFlag at the game's end";
        EXPECT_EQ(Players[c.winner].getScore(), 5) << "the winner's score";
        EXPECT_EQ(Players[1 - c.winner].getScore(), 0) << "the loser's score";
        EXPECT_EQ(endScreens, 1) << "end screens shown";
        EXPECT_EQ(gameOverStart, sheet(63, 1)) << "the game-over banner's first column";
        EXPECT_EQ(winnerStart, sheet(49, c.row)) << "the winner banner's first column";
        EXPECT_EQ(winnerEnd, sheet(368, c.row + 26)) << "the winner banner's last column";
        expectReleased();
    }
}

TEST_F(GameLoop, OnePlayerGameWithNoKeysPlaysItselfToAWin)
{
    fake::reset();
    numPlayers = 1;
    setRandomState(20240611);
    int readsAtLastFlip = 0;
    int endScreens = 0;
    std::vector<float> scales;
    Px gameOverStart, winnerStart, winnerEnd;
    playKeys("no keys, to a win", {});
    fake::onFlip = [&] {
        if (fake::keyReads == readsAtLastFlip) {
            // No input since the last flip: the end screen.
            ++endScreens;
            gameOverStart = at(0, 88);
            winnerStart = at(0, 152);
            winnerEnd = at(319, 178);
        } else {
            scales.push_back(timeScaler);
        }
        readsAtLastFlip = fake::keyReads;
    };

    startGame();

    ASSERT_TRUE(quitFlag == 1 || quitFlag == 2) << quitFlag;
    int winner = quitFlag - 1;
    EXPECT_EQ(Players[winner].getScore(), 5) << "the winner's score";
    EXPECT_LT(Players[1 - winner].getScore(), 5) << "the loser's score";
    EXPECT_GT(fake::keyReads, 400) << "frames: served, played out, and served again";

    // Every frame took its 30 ms, and so stepped with a time scale of 0.5.
    EXPECT_EQ(std::count(scales.begin(), scales.end(), 0.5f),
              static_cast<std::ptrdiff_t>(scales.size()))
        << "frames with a time scale of 0.5, of all frames";

    // The end screen names the winner: the banner of row 58 for the left
    // side, of row 30 for the right, from sheet column 49 at screen column 0.
    EXPECT_EQ(endScreens, 1) << "end screens shown";
    int row = winner == 0 ? 58 : 30;
    EXPECT_EQ(winnerStart, sheet(49, row)) << "the winner banner's first column";
    EXPECT_EQ(winnerEnd, sheet(368, row + 26)) << "the winner banner's last column";
    EXPECT_EQ(gameOverStart, sheet(63, 1)) << "the game-over banner's first column";

    // The frames' waits, then the 5000 ms hold once, then only drain polls.
    auto hold = std::find(fake::delays.begin(), fake::delays.end(), 5000u);
    ASSERT_NE(hold, fake::delays.end()) << "the end screen's 5000 ms hold";
    EXPECT_EQ(std::count(fake::delays.begin(), hold, 30u), hold - fake::delays.begin())
        << "the frames' waits before the hold, all 30 ms";
    EXPECT_EQ(hold - fake::delays.begin(), fake::keyReads) << "one frame wait for every frame";
    // The last sound ended long before the hold did: no wait for silence.
    EXPECT_EQ(std::vector<Uint32>(hold + 1, fake::delays.end()), std::vector<Uint32>{})
        << "waits after the hold";
    EXPECT_EQ(fake::fades, std::vector<int>{}) << "fade requests of a won game";
    expectReleased();
}

TEST_F(GameLoop, SecondGameStartsFromTheTablesAndAFreshClock)
{
    fake::reset();
    numPlayers = 2;
    ballType = 0;
    // First game: the left paddle held down until a side has a point.
    playKeys("Down held until a point", {SDLK_DOWN}, [](long) {
        if (Players[0].score + Players[1].score >= 1)
            fake::keys[SDLK_ESCAPE] = 1;
    });
    startGame();
    // Escape came only once a side had a point.
    ASSERT_EQ(quitFlag, -1) << "quitFlag after the first game's Escape";
    ASSERT_EQ(Players[0].pos.y, 187) << "the left paddle held down to its lower limit";
    // Whichever side took the point, both sides leave points and a speed
    // behind, as a game played longer would.
    Players[0].score = 3.0;
    Players[1].score = 4.0;
    Players[0].speed = 11.0;
    Players[1].speed = -11.0;

    // A long while in the menu, where the ball style changed.
    fake::now += 100000;
    ballType = 3;
    bool seenFirstFrame = false;
    float firstScale = -1.0f;
    SDL_Surface* courtAtStart = nullptr;
    SDL_Surface* textAtStart[2] = {reinterpret_cast<SDL_Surface*>(1),
                                   reinterpret_cast<SDL_Surface*>(1)};
    Player left, right;
    Ball ball;
    playKeys("the second game, Escape at once", {SDLK_ESCAPE}, [&](long) {
        if (!seenFirstFrame) {
            seenFirstFrame = true;
            left = Players[0];
            right = Players[1];
            ball = TrovBall;
            courtAtStart = bgGame;
            textAtStart[0] = scoreText[0];
            textAtStart[1] = scoreText[1];
        }
    });
    fake::onFlip = [&] { firstScale = timeScaler; };
    startGame();

    ASSERT_TRUE(seenFirstFrame) << "the second game's first frame ran";
    EXPECT_EQ(left.score, 0.0) << "the left score at the second game's start";
    EXPECT_EQ(right.score, 0.0) << "the right score at the second game's start";
    EXPECT_EQ(left.speed, 0.0) << "the left paddle's speed at the second game's start";
    EXPECT_EQ(right.speed, 0.0) << "the right paddle's speed at the second game's start";
    EXPECT_EQ(left.pos, (SDL_Rect{1, 95, 11, 50})) << "the left paddle's place";
    EXPECT_EQ(right.pos, (SDL_Rect{307, 95, 11, 50})) << "the right paddle's place";
    EXPECT_EQ(ball.pos, (SDL_Rect{154, 114, 12, 12})) << "the ball's place";
    EXPECT_EQ(ball.clip, (SDL_Rect{40, 114, 12, 12})) << "ball style 3 from the sheet";
    EXPECT_EQ(ball.speedX, 14.0) << "the serve's horizontal speed";
    EXPECT_EQ(ball.speedY, 14.0) << "the serve's vertical speed";
    EXPECT_EQ(ball.pauseTime, 3.0) << "the first serve's delay";
    EXPECT_NE(courtAtStart, nullptr) << "the court at the second game's start, loaded afresh";
    EXPECT_EQ(textAtStart[0], nullptr) << "the left score text at the second game's start";
    EXPECT_EQ(textAtStart[1], nullptr) << "the right score text at the second game's start";
    // The 100 s in the menu do not reach the first frame.
    EXPECT_EQ(firstScale, 0.5f)
        << "the second game's first time scale: 100 s in the menu not counted";
    expectReleased();
}

TEST_F(GameLoop, ReleasesInOrderOnceEverySoundHasEnded)
{
    fake::reset();
    numPlayers = 1;
    Mix_Chunk* longTone = loadTone(300);
    ASSERT_NE(longTone, nullptr) << "loading a 300 ms tone";
    std::vector<const void*> expected;
    playKeys("Escape in frame 3", {}, [&](long frame) {
        if (frame == 3) {
            // Still sounding when the game ends, on the channel no effect uses.
            Mix_PlayChannel(3, longTone, 0);
            fake::keys[SDLK_ESCAPE] = 1;
        }
    });
    fake::onFlip = [&] {
        if (quitFlag != 0) {
            expected = {hitSound.chunk, wallSound.chunk, scoreText[0],
                        scoreText[1],   bgGame,          sprites};
            fake::recordFrees = true;
        }
    };

    startGame();

    ASSERT_EQ(fake::frees.size(), 6u)
        << "frees after the game: two samples, two score texts, two pictures";
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(fake::frees[i].what, expected[i]) << "release " << i;
        EXPECT_EQ(fake::frees[i].playing, 0) << "release " << i << " came before the silence";
    }
    // The frames' three waits, then the drain's polls in steps of 100 ms
    // until the 300 ms tone, started in the last frame, has ended.
    EXPECT_EQ(fake::delays, (std::vector<Uint32>{30, 30, 30, 100, 100, 100}))
        << "the waits of the game and of its drain";
    expectReleased(1); // the long tone is the test's own
    fake::recordFrees = false;
    Mix_FreeChunk(longTone);
}

TEST_F(GameLoop, FrameIsTimedFromBeforeItsInputStep)
{
    fake::reset();
    numPlayers = 2;
    // Reading the keys takes 10 ms.
    playKeys("Escape held, slow keyboard", {SDLK_ESCAPE}, [](long) { fake::now += 10; });
    fake::onFlip = [] { fake::now += 5; }; // drawing 5 more
    startGame();
    EXPECT_EQ(fake::delays, std::vector<Uint32>{15})
        << "the frame's wait: 30 ms less the 15 the frame took";
}

TEST_F(GameLoop, PlaysWithTheShippedPicturesAndSounds)
{
    // The repository's own img/ and snd/, as the program finds them when it
    // is started from there.
    ASSERT_EQ(chdir(QUORVEL_ROOT), 0) << "entering the source tree";
    fake::reset();
    numPlayers = 1;
    setRandomState(5);
    playKeys("Escape in frame 400", {}, [](long frame) {
        if (frame == 400)
            fake::keys[SDLK_ESCAPE] = 1; // well into the first rally
    });
    startGame();
    ASSERT_EQ(chdir(fixtureDir().c_str()), 0) << "back into the fixture folder";
    EXPECT_EQ(quitFlag, -1) << "quitFlag after Escape";
    EXPECT_EQ(fake::keyReads, 400) << "frames read";
    EXPECT_FALSE(fake::plays.empty())
        << "sounds started with the shipped sample: the ball was served and hit";
    expectReleased();
}

struct WaitCase {
    Uint32 start;
    Uint32 now;
    std::vector<Uint32> delays;
};

TEST_F(GameLoop, FrameWaitFillsUpTo30ms)
{
    const WaitCase cases[] = {
        {1000, 1000, {30}},     {1000, 1001, {29}},
        {1000, 1029, {1}},      {1000, 1030, {}}, // a frame that took 30 ms does not wait
        {1000, 1031, {}},       {1000, 1250, {}},
        {4294967290u, 4, {20}}, // across the wrap of the tick counter: 10 ms have passed
    };
    for (const WaitCase& c : cases) {
        fake::reset();
        fake::now = c.now;
        waitOutFrame(c.start);
        EXPECT_EQ(fake::delays, c.delays)
            << "the waits of a frame from " << c.start << " with the clock at " << c.now;
    }
}

struct AssetCase {
    const char* what;
    std::vector<std::string> files;
    int failWavLoad;
    std::string firstLine; // a prefix where SDL's own error text follows
    bool firstLineIsPrefix;
    std::string secondLine;
};

TEST_F(GameLoop, AssetsThatDoNotLoadEndTheProcessWithStatus1)
{
    const AssetCase cases[] = {
        {"no court picture",
         {"sprites", "bounce"},
         0,
         kNoPng,
         false,
         "Error loading images. Aborting."},
        {"no sprite sheet",
         {"game", "bounce"},
         0,
         kNoPng,
         false,
         "Error loading images. Aborting."},
        {"no bounce sample",
         {"game", "sprites"},
         0,
         "Mix_LoadWAV error occurred: ",
         true,
         "Error loading sounds. Aborting."},
        {"second load of the sample fails",
         {"game", "sprites", "bounce"},
         2,
         "Mix_LoadWAV error occurred: the test refuses this sample",
         false,
         "Error loading sounds. Aborting."},
    };
    // The game ends the child with exit(), whose handlers close the audio
    // device (initSound's). A device this process opened before the fork is
    // not the child's to close: its audio thread is this process's, and
    // under SDL3 the close waits for that thread for ever. So the media are
    // shut here while the children run, and each child opens its own.
    stopMedia();
    struct OpenAgain {
        ~OpenAgain() { EXPECT_EQ(startMedia(), "") << "the media did not start again"; }
    } openAgain; // however the test ends
    for (const AssetCase& c : cases) {
        std::string dir = makeTempDir();
        for (const std::string& f : c.files)
            writeFixture(dir, f);
        // The game ends the child itself; were it to start after all, it
        // would end at once and the body would return.
        ChildResult r = runChild({.cwd = dir, .endsItself = true}, [&] {
            ASSERT_EQ(startMedia(), "") << "the child's own media did not start";
            fake::reset();
            fake::failWavLoad = c.failWavLoad;
            playKeys(c.what, {SDLK_ESCAPE});
            numPlayers = 1;
            startGame();
            std::puts("startGame returned");
        });
        std::filesystem::remove_all(dir);
        EXPECT_EQ(r.ending(), "exited with status 1")
            << "how the game ended with " << c.what << "; it printed:\n"
            << r.output;
        ASSERT_EQ(r.lines.size(), 2u) << "lines printed with " << c.what << ":\n" << r.output;
        if (c.firstLineIsPrefix) {
            EXPECT_EQ(r.lines[0].rfind(c.firstLine, 0), 0u)
                << "the first line with " << c.what << ": " << r.lines[0];
            EXPECT_GT(r.lines[0].size(), c.firstLine.size())
                << "the first line with " << c.what << " has no error text: " << r.lines[0];
        } else {
            EXPECT_EQ(r.lines[0], c.firstLine) << "the first line with " << c.what;
        }
        EXPECT_EQ(r.lines[1], c.secondLine) << "the second line with " << c.what;
    }
}

} // namespace
