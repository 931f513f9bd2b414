// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "fake_input.h"

#include <cstring>

namespace fake {
Uint8 keys[SDLK_LAST];
std::uint32_t now = 0;
void (*onPoll)(long) = nullptr;
void (*onFlip)() = nullptr;
static long polls = 0;

void releaseAll()
{
    std::memset(keys, 0, sizeof keys);
}
} // namespace fake

extern "C" {
int __real_SDL_Flip(SDL_Surface* s);

Uint8* __wrap_SDL_GetKeyState(int* numkeys)
{
    if (fake::onPoll)
        fake::onPoll(fake::polls);
    ++fake::polls;
    if (numkeys)
        *numkeys = SDLK_LAST;
    return fake::keys;
}

Uint32 __wrap_SDL_GetTicks()
{
    return fake::now;
}

void __wrap_SDL_Delay(Uint32 ms)
{
    // The tick count is 32 bits and wraps, as SDL's does.
    fake::now += ms;
}

int __wrap_SDL_Flip(SDL_Surface* s)
{
    int rc = __real_SDL_Flip(s);
    if (fake::onFlip)
        fake::onFlip();
    return rc;
}
}
