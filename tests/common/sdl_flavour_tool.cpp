// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// sdl_flavour: prints "classic" or "compat" and the version of the SDL 1.2
// library it loaded, which is the one the program loads in the same
// environment (LD_LIBRARY_PATH). For test scripts.
#include <SDL.h>
#include <cstdio>

#include "sdl_flavour.h"

int main()
{
    const SDL_version* v = SDL_Linked_Version();
    std::printf("%s %d.%d.%d\n", sdlFlavour(), v->major, v->minor, v->patch);
    return 0;
}
