// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// One frame of a one-player game: input, simulation step, win check and
// drawing with the page flip, on SDL's dummy drivers with a 32-bit screen and
// the pictures and sounds from img/ and snd/. The computer plays the right
// paddle; the left one stands still, so the computer wins, and a won game
// starts the next one. The drawing alone is measured with the ball in play,
// with the committed court and with a 24-bit copy of it (the report ends
// with the ratio of the two), and once more while a serve is pending, when
// the faceoff label is drawn too.
//
// Built from the program's modules alone, without the tests' doubles: the
// clock is SDL's, and every simulation step is counted as a game's first
// (30 ms, the frame floor), so the game moves as it does at its normal
// frame rate however fast the benchmark runs.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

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
        resetGame = 1; // this step counts as 30 ms
        updateState();
        checkWinConditions();
        drawScreen();
        if (quitFlag != 0)
            newGame();
    }
}
BENCHMARK(BM_Frame);

// The court as a 24-bit picture, the format of a PNG without a palette, made
// from the committed one: the same pixels in the format SDL_image gives an
// RGB PNG, for comparing the cost of the court's format side by side.
SDL_Surface* court24 = nullptr;

bool makeCourt24()
{
    const bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    court24 =
        SDL_CreateRGBSurface(SDL_SWSURFACE, bgGame->w, bgGame->h, 24, little ? 0x0000ff : 0xff0000,
                             0x00ff00, little ? 0xff0000 : 0x0000ff, 0);
    return court24 != nullptr && SDL_BlitSurface(bgGame, nullptr, court24, nullptr) == 0;
}

// The drawing alone, the frame's largest part, with the committed court or
// with its 24-bit copy, the ball in play at its serve place (as a game draws
// most of its frames) or waiting for its serve.
void BM_DrawScreen(benchmark::State& state, bool withCourt24, bool servePending)
{
    newGame();
    if (!servePending)
        TrovBall.pauseTime = -1.0;
    SDL_Surface* const committed = bgGame;
    if (withCourt24)
        bgGame = court24;
    for (auto _ : state)
        drawScreen();
    bgGame = committed;
}
BENCHMARK_CAPTURE(BM_DrawScreen, committed_court, false, false);
BENCHMARK_CAPTURE(BM_DrawScreen, court_24bit, true, false);
BENCHMARK_CAPTURE(BM_DrawScreen, serve_pending, false, true);

// The console report, followed by how many times longer the frame's drawing
// takes with the 24-bit court than with the committed one.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // In colour only on a terminal.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the median of each; else its one run.
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!median && (r.run_type != Run::RT_Iteration || r.repetitions > 1))
                continue;
            const std::string& name = r.run_name.function_name;
            if (name == "BM_DrawScreen/committed_court")
                committedNs = r.GetAdjustedCPUTime();
            else if (name == "BM_DrawScreen/court_24bit")
                court24Ns = r.GetAdjustedCPUTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (committedNs > 0 && court24Ns > 0)
            std::printf(
                "BM_DrawScreen: the 24-bit court takes %.1fx the time of the committed one\n",
                court24Ns / committedNs);
    }

private:
    double committedNs = 0, court24Ns = 0;
};

// The media as the program opens them, on SDL's dummy drivers in the source
// tree, with the mode set again at 32 bits (the dummy driver's own depth is
// 8 on classic SDL); then the game's pictures and sounds.
bool openMedia()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (chdir(QUORVEL_ROOT) != 0 || initGame() != 0)
        return false;
    if (screen->format->BitsPerPixel != 32)
        screen = SDL_SetVideoMode(screen->w, screen->h, 32, SDL_SWSURFACE);
    return screen != nullptr && screen->format->BitsPerPixel == 32 && loadImages() == 0 &&
           loadSounds() == 0 && makeCourt24();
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
    SDL_FreeSurface(court24);
    SDL_FreeSurface(sprites);
    quitGame();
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
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    closeMedia();
    return 0;
}
