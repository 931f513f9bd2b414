// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "frame.h"

bool closeRequested = false;

void drainEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Mend: a request to close the window is noted; it was once dropped
        // like every other event, and the close button did nothing.
        if (event.type == SDL_QUIT)
            closeRequested = true;
    }
}

void waitFrameOut(Uint32 frameStart, Uint32 frameMs)
{
    // Unsigned difference: right across the wrap of the tick counter too.
    Uint32 elapsed = SDL_GetTicks() - frameStart;
    if (elapsed < frameMs)
        SDL_Delay(frameMs - elapsed);
}
