// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "sdl_flavour.h"

#include <SDL.h>

// The SDL2-based library reports 1.2.50 and up; classic SDL ended at 1.2.15.
static const int firstCompatPatch = 50;

bool sdlIsCompat()
{
    // The version of the library loaded at run time, not of the headers.
    return SDL_Linked_Version()->patch >= firstCompatPatch;
}

// The first sdl12-compat known to keep the place of a blit clipped away.
static const int firstKeepingPatch = 68;

bool sdlKeepsPlaceOfBlitClippedAway()
{
    return SDL_Linked_Version()->patch >= firstKeepingPatch;
}

const char* sdlFlavour()
{
    return sdlIsCompat() ? "compat" : "classic";
}
