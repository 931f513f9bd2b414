// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The sound device on Windows. A machine without one (no speakers, a remote
// session, a driver that fails) still plays, silently: the game goes on with
// SDL's dummy audio driver, which takes every sound and plays none, and says
// so on standard error in the line the Linux launcher prints. As there, a
// driver the player named (SDL_AUDIODRIVER, even empty) that fails is a
// failure: the player asked for it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#include <SDL.h>
#include <SDL_mixer.h>
#pragma GCC diagnostic pop

#include <cstdio>
#include <cstdlib>

#include "lines.h"

extern "C" int win12_OpenAudio(int frequency, Uint16 format, int channels, int chunksize)
{
    if (Mix_OpenAudio(frequency, format, channels, chunksize) == 0)
        return 0;
    if (std::getenv("SDL_AUDIODRIVER") != nullptr)
        return -1;
    std::fputs(kNoSoundDevice, stderr);
    std::fputc('\n', stderr);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return -1;
    return Mix_OpenAudio(frequency, format, channels, chunksize);
}
