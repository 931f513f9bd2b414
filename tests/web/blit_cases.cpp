// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SDL 1.2's blit, case by case: built once against the desktop's SDL 1.2
// and once for the web with the SDL 1.2 layer (web/), it prints for every
// case what SDL_UpperBlit returned, what it wrote back into the destination
// rectangle and a checksum of the screen. blit_compare.py runs both and
// compares them line by line.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A 40 x 30 source, every pixel different, on a black 320 x 240 screen.
const int sourceW = 40;
const int sourceH = 30;

struct Case {
    const char* name;
    bool hasSrc;
    SDL_Rect src;
    bool hasDst;
    SDL_Rect dst;
};

// Source rectangles clipped on each side, destinations off each edge of the
// screen, rectangles that wrap their 16-bit fields, the empty ones, and the
// game's own: the menu's erase and the game-over banner at x -14.
const Case cases[] = {
    {"whole", false, {0, 0, 0, 0}, true, {10, 20, 0, 0}},
    {"no rectangles", false, {0, 0, 0, 0}, false, {0, 0, 0, 0}},
    {"part", true, {5, 6, 10, 8}, true, {100, 50, 99, 99}},
    {"source left of the picture", true, {-7, 0, 20, 10}, true, {30, 30, 0, 0}},
    {"source above the picture", true, {0, -9, 20, 20}, true, {30, 30, 0, 0}},
    {"source past the picture", true, {30, 25, 40, 40}, true, {30, 30, 0, 0}},
    {"left of the screen", true, {0, 0, 40, 30}, true, {-14, 88, 0, 0}},
    {"above the screen", true, {0, 0, 40, 30}, true, {50, -20, 0, 0}},
    {"right of the screen", true, {0, 0, 40, 30}, true, {300, 100, 0, 0}},
    {"below the screen", true, {0, 0, 40, 30}, true, {100, 230, 0, 0}},
    {"all off the screen", true, {0, 0, 40, 30}, true, {400, 100, 7, 7}},
    {"all off to the left", true, {0, 0, 40, 30}, true, {-60, 100, 7, 7}},
    {"empty source", true, {3, 3, 0, 5}, true, {10, 10, 9, 9}},
    {"height that wrapped", true, {0, 10, 40, static_cast<Uint16>(-10)}, true, {63, 144, 0, 0}},
    {"source far left, wrapping", true, {-30000, 0, 65535, 10}, true, {20000, 5, 0, 0}},
    {"destination far left", true, {0, 0, 40, 30}, true, {-32768, 0, 0, 0}},
    {"menu erase", true, {63, 78, 40, 16}, true, {63, 78, 40, 16}},
};

Uint32 checksum(SDL_Surface* s)
{
    Uint32 h = 2166136261u;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int i = 0; i < s->w * 4; ++i)
            h = (h ^ row[i]) * 16777619u;
    }
    SDL_UnlockSurface(s);
    return h;
}

void clear(SDL_Surface* s)
{
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        std::memset(static_cast<Uint8*>(s->pixels) + y * s->pitch, 0,
                    static_cast<size_t>(s->w) * 4);
    SDL_UnlockSurface(s);
}

} // namespace

int main(int, char**)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::printf("SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* screen = SDL_SetVideoMode(320, 240, 32, SDL_SWSURFACE);
    SDL_Surface* source =
        SDL_CreateRGBSurface(SDL_SWSURFACE, sourceW, sourceH, 32, 0xff0000, 0xff00, 0xff, 0);
    if (screen == nullptr || source == nullptr || screen->format->BitsPerPixel != 32) {
        std::printf("no 32-bit screen or source: %s\n", SDL_GetError());
        return 1;
    }
    SDL_LockSurface(source);
    for (int y = 0; y < sourceH; ++y)
        for (int x = 0; x < sourceW; ++x) {
            Uint32 px = 0x101010u + static_cast<Uint32>(x * 5) * 0x10000u +
                        static_cast<Uint32>(y * 7) * 0x100u + static_cast<Uint32>(x + y);
            std::memcpy(static_cast<Uint8*>(source->pixels) + y * source->pitch + x * 4, &px, 4);
        }
    SDL_UnlockSurface(source);
    for (const Case& c : cases) {
        clear(screen);
        SDL_Rect src = c.src;
        SDL_Rect dst = c.dst;
        int rc =
            SDL_UpperBlit(source, c.hasSrc ? &src : nullptr, screen, c.hasDst ? &dst : nullptr);
        std::printf("%s: rc %d src %d,%d,%u,%u dst %d,%d,%u,%u screen %08x\n", c.name, rc, src.x,
                    src.y, src.w, src.h, dst.x, dst.y, dst.w, dst.h, checksum(screen));
    }
    SDL_FreeSurface(source);
    SDL_Quit();
    return 0;
}
