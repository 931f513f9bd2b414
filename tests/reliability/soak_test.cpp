// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Hundreds of whole games through the real game module, with random keys,
// random frame lengths, rare stalls of seconds and one wrap of the 32-bit tick
// counter. Every game must end; the court's limits, the scores and the
// ownership of every surface and sample must hold after every frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <unistd.h>

#include "fake_input.h"
#include "game.h"
#include "init.h"
#include "sound.h"

#include <SDL_image.h>

namespace {
std::set<void*> liveSurfaces;
std::set<void*> liveChunks;
long surfacesMade = 0, surfacesFreed = 0, chunksMade = 0, chunksFreed = 0;
long strangeFrees = 0;
} // namespace

extern "C" {
SDL_Surface* __real_IMG_Load(const char* file);
SDL_Surface* __real_TTF_RenderText_Solid(TTF_Font* f, const char* text, SDL_Color fg);
void __real_SDL_FreeSurface(SDL_Surface* s);
Mix_Chunk* __real_Mix_LoadWAV_RW(SDL_RWops* src, int freesrc);
void __real_Mix_FreeChunk(Mix_Chunk* c);

static SDL_Surface* made(SDL_Surface* s)
{
    if (s) {
        liveSurfaces.insert(s);
        ++surfacesMade;
    }
    return s;
}

SDL_Surface* __wrap_IMG_Load(const char* file)
{
    return made(__real_IMG_Load(file));
}

SDL_Surface* __wrap_TTF_RenderText_Solid(TTF_Font* f, const char* text, SDL_Color fg)
{
    return made(__real_TTF_RenderText_Solid(f, text, fg));
}

void __wrap_SDL_FreeSurface(SDL_Surface* s)
{
    if (s) {
        if (liveSurfaces.erase(s))
            ++surfacesFreed;
        else
            ++strangeFrees;
    }
    __real_SDL_FreeSurface(s);
}

Mix_Chunk* __wrap_Mix_LoadWAV_RW(SDL_RWops* src, int freesrc)
{
    Mix_Chunk* c = __real_Mix_LoadWAV_RW(src, freesrc);
    if (c) {
        liveChunks.insert(c);
        ++chunksMade;
    }
    return c;
}

void __wrap_Mix_FreeChunk(Mix_Chunk* c)
{
    if (c) {
        if (liveChunks.erase(c))
            ++chunksFreed;
        else
            ++strangeFrees;
    }
    __real_Mix_FreeChunk(c);
}
}

namespace {

std::mt19937 rng(20261222);
long frames = 0;
long framesThisGame = 0;
long violations = 0;

int uniform(int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

void press(SDLKey k, bool held)
{
    fake::keys[k] = held ? 1 : 0;
}

// Once a frame, as the input step reads the keys: new keys now and then,
// and the frame's length.
void onPoll(long)
{
    if (uniform(0, 9) == 0) {
        press(SDLK_UP, uniform(0, 2) == 0);
        press(SDLK_DOWN, uniform(0, 2) == 0);
        press(SDLK_LALT, uniform(0, 2) == 0);
        press(SDLK_SPACE, uniform(0, 2) == 0);
    }
    press(SDLK_ESCAPE, uniform(0, 3999) == 0);
    fake::now += static_cast<std::uint32_t>(uniform(0, 250));
    if (uniform(0, 999) == 0)
        fake::now += static_cast<std::uint32_t>(uniform(1000, 8000)); // a stall
}

void expectRange(bool ok, const char* what, int value)
{
    if (!ok && violations++ < 20)
        ADD_FAILURE() << what << " out of range: " << value << " at frame " << frames;
}

void onFlip()
{
    ++frames;
    if (++framesThisGame > 500000) {
        ADD_FAILURE() << "a game did not end";
        std::abort();
    }
    for (const Player& p : Players) {
        expectRange(p.pos.y >= 7 && p.pos.y <= 187, "paddle y", p.pos.y);
        expectRange(p.score >= 0 && p.score <= 5, "score", static_cast<int>(p.score));
    }
    if (TrovBall.pauseTime <= 0.0)
        expectRange(TrovBall.pos.y >= 12 && TrovBall.pos.y <= 217, "ball y", TrovBall.pos.y);
    for (SDL_Surface* s : scoreText)
        expectRange(s == nullptr || liveSurfaces.count(s) == 1, "score text", 0);
}

TEST(Soak, ManyGamesKeepEveryRule)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Audio is written away as fast as the mixer makes it, so sounds end
    // quickly in real time and the drain at the end of a game is short.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    ASSERT_EQ(chdir(QUORVEL_SOURCE_DIR), 0);
    ASSERT_GE(SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(initSound(), 0);
    screen = SDL_SetVideoMode(320, 240, 32, 0);
    ASSERT_NE(screen, nullptr);
    ASSERT_GE(TTF_Init(), 0);
    font = TTF_OpenFont("img/hyperfont.ttf", 15);
    ASSERT_NE(font, nullptr);

    const char* secondsText = std::getenv("QUORVEL_SOAK_SECONDS");
    const double seconds = secondsText ? std::atof(secondsText) : 120.0;
    const long minimumGames = 200;

    // One wrap of the tick counter, about a minute and a half into the run.
    fake::now = 0xFFFFFFFFu - 90000u;
    fake::onPoll = onPoll;
    fake::onFlip = onFlip;

    auto start = std::chrono::steady_clock::now();
    long games = 0, won = 0, abandoned = 0;
    std::uint32_t firstTick = fake::now;
    bool wrapped = false;
    for (;;) {
        double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                           .count();
        if (games >= minimumGames && spent >= seconds)
            break;
        numPlayers = uniform(1, 2);
        ballType = uniform(0, 3);
        fake::releaseAll();
        framesThisGame = 0;
        startGame();
        ++games;
        if (fake::now < firstTick)
            wrapped = true;
        if (quitFlag == 1 || quitFlag == 2)
            ++won;
        else if (quitFlag == -1)
            ++abandoned;
        else
            ADD_FAILURE() << "game ended with quitFlag " << quitFlag;

        EXPECT_EQ(hitSound.chunk, nullptr);
        EXPECT_EQ(wallSound.chunk, nullptr);
        EXPECT_EQ(scoreText[0], nullptr);
        EXPECT_EQ(scoreText[1], nullptr);
        EXPECT_TRUE(liveSurfaces.empty()) << liveSurfaces.size() << " surfaces left after game "
                                          << games;
        EXPECT_TRUE(liveChunks.empty()) << liveChunks.size() << " samples left after game "
                                        << games;
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_TRUE(wrapped) << "the tick counter never wrapped";
    EXPECT_EQ(surfacesMade, surfacesFreed);
    EXPECT_EQ(chunksMade, chunksFreed);
    EXPECT_EQ(strangeFrees, 0);
    EXPECT_GE(games, minimumGames);
    EXPECT_GT(won, 0);
    EXPECT_GT(abandoned, 0);
    std::printf("soak: %ld games (%ld won, %ld abandoned), %ld frames\n", games, won, abandoned,
                frames);
    RecordProperty("games", static_cast<int>(games));
    RecordProperty("frames", static_cast<int>(frames));

    fake::onPoll = nullptr;
    fake::onFlip = nullptr;
    Mix_CloseAudio();
    SDL_Quit();
    TTF_Quit();
}

} // namespace
