// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The contract between the SDL 1.2 layer (sdl12on2/) and the platform it runs
// on: what every platform gives the layer (the browser's in platform/web/,
// Windows' in platform/windows/), and the one thing the layer gives a
// platform back. Plain C types only, so either side may see SDL2's headers
// or none.
#pragma once

#include <stdint.h>

extern "C" {

// What the platform gives.
uint32_t sysTicks();
void sysDelay(uint32_t ms);
void sysWaitFrame(); // when the program's loop flips without waiting
void sysPresented(); // after each frame shown
void sysTitle(const char* title);
int sysScale(int w, int h); // the window's whole-number scale for a w x h screen
// Whether the window may change its size while the program runs (Windows'
// full screen); the layer then always draws on a canvas of its own.
int sysResizes();
// The keys the platform's own controls hold besides the keyboard (on the
// web the page's touch controls and gamepads, platform/web/pagekeys.cpp), by
// SDL2 scancode.
const uint8_t* sysControlKeys(int* count);

// What the layer gives the platform: shows the last frame again (the window
// was uncovered).
int sysRepaint();
}
