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

bool openMedia()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0 || initSound() != 0)
        return false;
    screen = SDL_SetVideoMode(320, 240, 32, 0);
    if (screen == nullptr || TTF_Init() < 0 || chdir(QUORVEL_ROOT) != 0)
        return false;
    font = TTF_OpenFont("img/hyperfont.ttf", 15);
    return font != nullptr && loadImages() == 0 && loadSounds() == 0;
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
    // Closed before the process ends: the SDL2-based SDL 1.2 can crash at
    // exit with the mixer still open.
    Mix_CloseAudio();
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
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
