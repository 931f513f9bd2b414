// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// What Windows gives the SDL 1.2 layer (the platform's part of
// the layer, sdl12on2/system.h): SDL2's own clock, waits that keep the window answering the
// system, every frame and wait flushing the program's lines, the window's
// whole-number scale, full screen on F11 (and Alt+Enter), and the gamepads'
// keys (platform/windows/pads.cpp).
#include <windows.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#include <SDL.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "pads.h"
#include "platform.h"
#include "system.h"

namespace {

// The longest the window goes without its messages handled while the
// program waits: Windows calls a window "Not Responding" after 5 s without,
// and a window uncovered meanwhile is painted again within this.
constexpr uint32_t pumpSliceMs = 50;

// The largest scale QUORVEL_SCALE may ask for.
constexpr int maxScale = 16;

// Every SDL2 scancode the game plays with is below this (Left Alt is 226).
constexpr int padKeyCount = 256;
uint8_t padHeld[padKeyCount];

// The frame Windows draws around a window SDL2 makes (caption, borders), as
// SDL2 styles a window that cannot be resized.
constexpr DWORD windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Set by a full-screen key, for the next frame or wait to act on.
std::atomic<bool> fullScreenAsked{false};

// F11, or Alt+Enter as Windows players know it, asks for full screen or
// back. Alt+Enter is no Return for the program: the keyboard's state is let
// go of at once, before the program reads it, so the menu chooses nothing.
// Escape keeps its meaning in the program, full screen or not. Called by
// SDL as each event comes (an event watch), on the program's thread.
int SDLCALL watchKeys(void*, SDL_Event* e)
{
    if (e->type != SDL_KEYDOWN || e->key.repeat != 0)
        return 0;
    SDL_Keycode key = e->key.keysym.sym;
    bool altEnter =
        (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e->key.keysym.mod & KMOD_ALT) != 0;
    if (key != SDLK_F11 && !altEnter)
        return 0;
    if (altEnter)
        SDL_ResetKeyboard();
    fullScreenAsked = true;
    return 0;
}

// Full screen or back, when asked: the window fills its monitor, and the
// layer (which draws on a canvas, sysResizes) shows the picture at the
// largest whole scale that fits, centred on black.
void toggleFullScreen()
{
    if (!fullScreenAsked.exchange(false))
        return;
    SDL_Window* window = SDL_GetKeyboardFocus();
    if (window == nullptr)
        return;
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// QUORVEL_SCALE's whole number, or 0 when it is unset or no such number.
int askedScale()
{
    const char* text = std::getenv("QUORVEL_SCALE");
    if (text == nullptr || *text == '\0')
        return 0;
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n < 1 || n > maxScale)
        return 0;
    return static_cast<int>(n);
}

} // namespace

extern "C" {

uint32_t sysTicks()
{
    return SDL_GetTicks();
}

// The program's waits: its lines flushed, then the wait in slices with the
// window's messages handled between them; after the first slice the last
// frame is shown again, so a window covered and uncovered during a long
// wait (the end screen's) shows it.
void sysDelay(uint32_t ms)
{
    flushLines();
    uint32_t start = SDL_GetTicks();
    for (bool first = true;; first = false) {
        SDL_PumpEvents();
        toggleFullScreen();
        if (!first)
            sysRepaint();
        uint32_t gone = SDL_GetTicks() - start;
        if (gone >= ms)
            break;
        SDL_Delay(std::min(ms - gone, pumpSliceMs));
    }
}

// A flip does not wait on Windows: the program's loop sets its own pace.
void sysWaitFrame() {}

// After each frame: the window's messages handled (without this a frame
// shown during a wait reaches the screen only after it), the lines flushed.
void sysPresented()
{
    SDL_PumpEvents();
    toggleFullScreen();
    flushLines();
}

// The keys the gamepads hold now, read as the program reads its keys.
const uint8_t* sysControlKeys(int* count)
{
    padKeys(programInMenu() ? PadScreen::menu : PadScreen::game, padHeld, padKeyCount);
    *count = padKeyCount;
    return padHeld;
}

// The window goes full screen and back (F11).
int sysResizes()
{
    return 1;
}

// SDL2 titles the window itself.
void sysTitle(const char* title)
{
    (void)title;
}

// The largest whole number by which the w x h picture, with the frame around
// the window, fits the display's usable area (the screen less the taskbar);
// at least 1. The program is aware of the display's DPI (its manifest), so
// these are the display's own pixels at any DPI setting. QUORVEL_SCALE, a
// whole number from 1 to 16, wins where it fits; one larger is brought
// down to the largest that fits, with a line on standard error that says
// so. Called as the window is made: the full-screen keys are watched from
// then on.
int sysScale(int w, int h)
{
    SDL_AddEventWatch(watchKeys, nullptr);
    int fits = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        RECT frame = {0, 0, 0, 0};
        AdjustWindowRectEx(&frame, windowStyle, FALSE, 0);
        int roomW = usable.w - (frame.right - frame.left);
        int roomH = usable.h - (frame.bottom - frame.top);
        fits = std::max(1, std::min(roomW / w, roomH / h));
    }
    int asked = askedScale();
    if (asked == 0)
        return fits;
    if (asked > fits) {
        std::fprintf(stderr,
                     "QUORVEL_SCALE=%d does not fit the screen: the window is scaled %d "
                     "times.\n",
                     asked, fits);
        return fits;
    }
    return asked;
}

} // extern "C"
