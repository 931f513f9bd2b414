// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// A keyboard and a clock of the test's own, put in place of SDL's with the
// linker (--wrap=SDL_GetKeyState,--wrap=SDL_GetTicks,--wrap=SDL_Delay).
// SDL_Delay advances the clock at once instead of sleeping; SDL_GetKeyState
// calls the installed hook, once a menu pass or a game frame, before it
// hands out the key array.
#pragma once

#include <SDL.h>
#include <cstdint>

namespace fake {

extern Uint8 keys[SDLK_LAST];
extern std::uint32_t now; // the tick count SDL_GetTicks reports

// Plain pointers, so they are set before any constructor runs.
// Called on every SDL_GetKeyState, with the number of calls so far.
extern void (*onPoll)(long);
// Called after every SDL_Flip.
extern void (*onFlip)();

void releaseAll();

} // namespace fake
