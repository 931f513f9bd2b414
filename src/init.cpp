// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "init.h"

#include <csignal>
#include <cstdio>

#include "court.h"
#include "lines.h"
#include "sheet.h"
#include "sound.h"

Player Players[2];
Ball TrovBall;

SDL_Surface* screen = nullptr;
TTF_Font* font = nullptr;
SDL_Color txtClr = {0, 0, 0, 0};
SDL_Surface* scoreText[2] = {nullptr, nullptr};
SDL_Rect src = {0, 0, 0, 0};
SDL_Rect dest = {0, 0, 0, 0};
int quitFlag = quitRunning;
int numPlayers = 2;
int ballType = 0;
float timeScaler = 1.0f;

int initGame()
{
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) {
        std::printf("Couldn't initialize SDL: %s\n", SDL_GetError());
        return 1;
    }
    // Mend: SDL turns SIGINT and SIGTERM into a quit event, which the program
    // once dropped like every other event, so neither Ctrl-C nor a session
    // ending could stop it. Both keep their default action instead: the
    // process ends at once.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (initSound() != 0) {
        std::puts(kSoundInitFailed);
        return 1;
    }
    screen = SDL_SetVideoMode(screenWidth, screenHeight, 0, 0);
    // Quirk: hidden before the mode is tested, so this happens even without
    // a display.
    SDL_ShowCursor(SDL_DISABLE);
    if (screen == nullptr) {
        std::printf("Unable to set video mode: %s\n", SDL_GetError());
        return 1;
    }
    // Mend: the window is titled, so a window list or a dock can name it.
    SDL_WM_SetCaption("Quorvel", "Quorvel");
    if (TTF_Init() < 0) {
        std::printf("Error initializing TTF library. %s\n", SDL_GetError());
        return 1;
    }
    font = TTF_OpenFont("img/hyperfont.ttf", 15);
    if (font == nullptr) {
        std::printf("Error loading font. %s\n", SDL_GetError());
        return 1;
    }
    return 0;
}

void quitGame()
{
    Mix_CloseAudio();
    SDL_Quit();
    // Quirk: the font library goes last, in the order the libraries were
    // opened rather than the reverse, and the font is never closed first.
    // Both are safe: shutting SDL_ttf down needs nothing of SDL, and
    // FreeType's shutdown closes the font's face; only the font's own small
    // record stays until the process ends.
    TTF_Quit();
    std::puts(kShutDown);
}

void printVersion()
{
    std::printf("Compiled with SDL version: %d.%d.%d\n", SDL_MAJOR_VERSION, SDL_MINOR_VERSION,
                SDL_PATCHLEVEL);
}

void initPlayers()
{
    Players[0].clip = sheetRect(leftPaddleClip);
    Players[0].core = sheetRect(leftPaddleCore);
    Players[1].clip = sheetRect(rightPaddleClip);
    Players[1].core = sheetRect(rightPaddleCore);

    Players[0].pos.x = leftPaddleX;
    Players[0].pos.y = static_cast<Sint16>(courtMiddleY - Players[0].clip.h / 2);
    Players[0].pos.w = Players[0].clip.w;
    Players[0].pos.h = Players[0].clip.h;

    // The right paddle's x follows its picture's width.
    Players[1].pos.x = static_cast<Sint16>(rightPaddleEdge - Players[1].clip.w);
    Players[1].pos.y = static_cast<Sint16>(courtMiddleY - Players[1].clip.h / 2);
    Players[1].pos.w = Players[1].clip.w;
    Players[1].pos.h = Players[1].clip.h;

    // ballType is 0 to 3; the menu never makes anything else.
    TrovBall.clip = sheetRect(firstBallClip);
    TrovBall.clip.x = static_cast<Sint16>(firstBallClip.x + ballStylePitch * ballType);
    TrovBall.pos.w = TrovBall.clip.w;
    TrovBall.pos.h = TrovBall.clip.h;
    TrovBall.resetBall(3);
}
