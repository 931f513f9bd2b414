// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// One frame of a one-player game: input, simulation step, win check and
// drawing with the page flip, on SDL's dummy drivers with a 32-bit screen and
// the pictures and sounds from img/ and snd/. The computer plays a left
// paddle that stands still; a won game starts the next one.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "doubles.h"
#include "game.h"
#include "init.h"
#include "randgen.h"
#include "startup.h"

namespace {

void newGame()
{
    quitFlag = 0;
    resetAll();
}

void BM_Frame(benchmark::State& state)
{
    numPlayers = 1;
    setRandomState(1);
    newGame();
    for (auto _ : state) {
        updateInputs();
        updateState();
        checkWinConditions();
        drawScreen();
        fake::now += minFrameMs;
        if (quitFlag != 0)
            newGame();
    }
}
BENCHMARK(BM_Frame);

// The drawing alone, the frame's largest part.
void BM_DrawScreen(benchmark::State& state)
{
    newGame();
    for (auto _ : state)
        drawScreen();
}
BENCHMARK(BM_DrawScreen);

// The media as the program opens them (startup.h), then the game's
// pictures and sounds from the source tree.
bool openMedia()
{
    std::string failed = startMedia();
    if (!failed.empty()) {
        std::printf("frame_bench: %s\n", failed.c_str());
        return false;
    }
    return chdir(QUORVEL_ROOT) == 0 && loadImages() == 0 && loadSounds() == 0;
}

void closeMedia()
{
    Mix_HaltChannel(-1);
    Mix_FreeChunk(hitSound.chunk);
    Mix_FreeChunk(wallSound.chunk);
    hitSound.chunk = wallSound.chunk = nullptr;
    for (SDL_Surface*& t : scoreText) {
        if (t != nullptr)
            SDL_FreeSurface(t);
        t = nullptr;
    }
    SDL_FreeSurface(bgGame);
    SDL_FreeSurface(sprites);
    stopMedia();
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!openMedia()) {
        std::printf("frame_bench: media did not open: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closeMedia();
    return 0;
}
