// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "menu.h"

#include <SDL_image.h>
#include <cstdio>

#include "frame.h"
#include "init.h"
#include "lines.h"
#include "sound.h"
#include "sprites.h"

SDL_Surface* bgMenu = nullptr;
SDL_Surface* menuOpts = nullptr;

namespace {

// What choosing each entry sets numPlayers to: one player, two players, quit.
constexpr int entryPlayers[3] = {1, 2, 0};
constexpr int quitEntry = 2;
// The shortest time from one of the menu's flips to the next, on the
// millisecond clock: at least 33 ms of real time (the clock counts whole
// milliseconds), two frames of a 60 Hz display, about the pace of a game's
// frames. The menu's picture changes only with a key, and at a 60 Hz pace
// its flips alone (each scaled and copied whole to a large window) would
// take a tenth of a core.
constexpr Uint32 menuFrameMs = 34;

// Frees the menu's pictures, or whatever of them it has loaded so far: a
// failed load ends the program right after, but nothing is left behind
// either way.
void freeMenuPictures()
{
    SDL_FreeSurface(bgMenu);
    bgMenu = nullptr;
    SDL_FreeSurface(menuOpts);
    menuOpts = nullptr;
}

int failLoad(const char* line)
{
    std::puts(line);
    freeMenuPictures();
    numPlayers = 0;
    return 1;
}

} // namespace

void switchOption(int option)
{
    // (x, y, h) of the three strips in menu-opts.png, then of their three
    // places on the screen; both rectangles are as wide as the picture.
    const int w = menuOpts->w;
    const int h = menuOpts->h;
    const int table[6][3] = {
        {0, 0, 16}, {0, 33, 16}, {0, 66, h - 66}, {63, 78, 16}, {63, 111, 16}, {63, 144, h - 66},
    };

    // dest still holds what the previous blit through it really drew (the
    // last highlight, or the whole background on the first call). The
    // background sits at the top left, so copying its own pixels back over
    // that rectangle erases the old highlight.
    SDL_UpperBlit(bgMenu, &dest, screen, &dest);

    // Quirk: sizes go into the 16-bit fields on purpose; a picture under 66
    // rows wraps the last strip's height, and the blit clips it.
    const int* from = table[option];
    const int* to = table[option + 3];
    src = {static_cast<Sint16>(from[0]), static_cast<Sint16>(from[1]), static_cast<Uint16>(w),
           static_cast<Uint16>(from[2])};
    dest = {static_cast<Sint16>(to[0]), static_cast<Sint16>(to[1]), static_cast<Uint16>(w),
            static_cast<Uint16>(to[2])};
    SDL_UpperBlit(menuOpts, &src, screen, &dest);
}

int showMenu()
{
    std::puts(kShowingMenu);

    bgMenu = IMG_Load("img/menu.png");
    if (bgMenu == nullptr)
        return failLoad(kNoPng);
    menuOpts = IMG_Load("img/menu-opts.png");
    if (menuOpts == nullptr)
        return failLoad(kNoPng);

    SND_Data moveSound;
    moveSound.chunk = Mix_LoadWAV_RW(SDL_RWFromFile("snd/menu-opt.wav", "rb"), 1);
    if (moveSound.chunk == nullptr)
        return failLoad("Unable to load a necessary sound file.");
    moveSound.volume = 255;
    moveSound.distance = 100;
    moveSound.angle = 0;
    moveSound.channel = 2;
    moveSound.loops = 0;

    quitFlag = quitRunning;
    // Mend: a window-close request made while a game ran or on its end
    // screen (or since) quits this menu at once, as the quit entry would,
    // without drawing it. It was once dropped.
    drainEvents();
    if (closeRequested) {
        numPlayers = entryPlayers[quitEntry];
        quitFlag = quitMenuDone;
    } else {
        src = {0, 0, static_cast<Uint16>(bgMenu->w), static_cast<Uint16>(bgMenu->h)};
        dest = src;
        SDL_UpperBlit(bgMenu, &src, screen, &dest);
        switchOption(0);

        int entry = 0;
        // Quirk: starts set: a move key still held when the menu opens does
        // nothing until both move keys have been let go.
        bool moveLatch = true;

        while (true) {
            drainEvents(); // dropped unread; a window-close request is noted
            SDL_PumpEvents();
            const Uint8* keys = SDL_GetKeyState(nullptr);

            // Quirk: chosen from the entry highlighted before this pass's move.
            if (keys[SDLK_RETURN] || keys[SDLK_LCTRL]) {
                numPlayers = entryPlayers[entry];
                quitFlag = quitMenuDone;
            }
            // Mend: a window-close request does what the quit entry does, and
            // wins over an entry chosen in the same pass. It was once dropped,
            // and the close button did nothing.
            if (closeRequested) {
                numPlayers = entryPlayers[quitEntry];
                quitFlag = quitMenuDone;
            }

            // Quirk: every pass while Tab is held counts; Tab has no latch.
            if (keys[SDLK_TAB]) {
                ++ballType;
                if (ballType == ballStyles)
                    ballType = 0;
            }

            if (keys[SDLK_UP] || keys[SDLK_DOWN]) {
                if (!moveLatch) {
                    // Down wins when both are held.
                    if (keys[SDLK_DOWN])
                        entry = entry == 2 ? 0 : entry + 1;
                    else
                        entry = entry == 0 ? 2 : entry - 1;
                    switchOption(entry);
                    playOrSay(&moveSound);
                    moveLatch = true;
                }
            } else {
                moveLatch = false;
            }

            const Uint32 shownAt = SDL_GetTicks();
            SDL_Flip(screen);
            if (quitFlag != quitRunning)
                break;
            // Mend: the next pass waits until menuFrameMs have passed since this
            // flip began. The menu once ran its passes back to back and kept a
            // processor core busy.
            waitFrameOut(shownAt, menuFrameMs);
        }
    }

    // Quirk: the menu ends only once the last move sound is heard to its
    // end; its sample goes after that.
    waitForSilence();

    Mix_FreeChunk(moveSound.chunk);
    moveSound.chunk = nullptr;
    freeMenuPictures();

    std::puts(kExitingMenu);
    return 0;
}
