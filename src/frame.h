// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// frame: what every game frame and every menu pass does besides its own
// work: it drains the window's events, noting a request to close the
// window, and it waits out the rest of its time.
#pragma once

#include <SDL.h>

// Set once the window was asked to close (an SDL_QUIT event: the window's
// close button, Alt+F4). The game then ends as after Escape, and the next
// menu quits. Never cleared: the program is on its way out.
extern bool closeRequested;

// Drains SDL's event queue. Every event is dropped unread but a request to
// close the window, which sets closeRequested.
void drainEvents();

// Waits with SDL_Delay until frameMs milliseconds have passed since
// frameStart (an SDL_GetTicks reading); a frame that already took that long
// does not wait.
void waitFrameOut(Uint32 frameStart, Uint32 frameMs);
