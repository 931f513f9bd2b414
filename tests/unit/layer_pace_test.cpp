// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// When the SDL 1.2 layer over SDL2 (sdl12on2/layer12.cpp, the web's and
// Windows' SDL 1.2) waits for the platform's frame at a flip: built here on
// the desktop with the layer's own names (sdl12on2/sdl12.h) over a stand-in
// for its SDL2 half and for the platform, which count what is asked of them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "bridge.h"
#include "system.h"

namespace {

// What the program did, in order: 'F' a flip, 'D' a wait (SDL_Delay); and
// what the platform was asked: 'W' a wait for its frame.
std::string happened;
uint32_t pixels[320 * 240];
int windowSurface; // its address stands for SDL2's window surface

} // namespace

extern "C" {

// The SDL2 half: a 32-bit window surface and nothing more.
void bridgeSetError(const char*) {}
void* bridgeVideoMode(int, int, int)
{
    return &windowSurface;
}
int bridgePresent(void*)
{
    return 0;
}
void bridgeSetCaption(const char*) {}
int bridgeLowerBlit(void*, int, int, int, int, void*, int, int)
{
    return 0;
}
void bridgeFree(void*) {}
void bridgeDescribe(void*, BridgeSurface* info)
{
    std::memset(info, 0, sizeof *info);
    info->pixels = pixels;
    info->w = 320;
    info->h = 240;
    info->pitch = 320 * 4;
    info->bitsPerPixel = 32;
    info->bytesPerPixel = 4;
    info->rmask = 0xff0000;
    info->gmask = 0x00ff00;
    info->bmask = 0x0000ff;
    info->rshift = 16;
    info->gshift = 8;
    info->alpha = 255;
}
void* bridgeCreate(int, int, int, uint32_t, uint32_t, uint32_t, uint32_t)
{
    return nullptr;
}
void* bridgeConvertLike(void*, void*)
{
    return nullptr;
}
void* bridgeConvertAlpha(void*)
{
    return nullptr;
}
int bridgeLock(void*)
{
    return 0;
}
void bridgeUnlock(void*) {}
uint32_t bridgeMapRGB(void*, uint8_t, uint8_t, uint8_t)
{
    return 0;
}
void bridgeGetRGBA(void*, uint32_t, uint8_t*, uint8_t*, uint8_t*, uint8_t*) {}
int bridgePollEvent(BridgeEvent*)
{
    return 0;
}
const uint8_t* bridgeKeyboard(int* count)
{
    *count = 0;
    return nullptr;
}
void* bridgeLoadImage(const char*)
{
    return nullptr;
}
void* bridgeRenderSolid(void*, const char*, uint8_t, uint8_t, uint8_t)
{
    return nullptr;
}

// The platform.
uint32_t sysTicks()
{
    return 0;
}
void sysDelay(uint32_t) {}
void sysWaitFrame()
{
    happened += 'W';
}
void sysPresented() {}
void sysTitle(const char*) {}
int sysScale(int, int)
{
    return 1;
}
const uint8_t* sysControlKeys(int* count)
{
    *count = 0;
    return nullptr;
}
}

namespace {

struct PaceCase {
    const char* what;
    std::string program; // 'F' a flip, 'D' a wait, in order
    std::string seen;    // the same, with 'W' after each flip that waited for a frame
};

TEST(LayerPace, AFlipWaitsForTheFrameOnlyInALoopThatDoesNotWait)
{
    SDL_Surface* screen = SDL_SetVideoMode(320, 240, 0, SDL_SWSURFACE);
    ASSERT_NE(screen, nullptr) << "the layer's screen";
    const PaceCase cases[] = {
        // A loop that waits for its frames: the flips never wait.
        {"a paced loop", "FDFDFDF", "FDFDFDF"},
        // One frame that took its whole time and did not wait: the next
        // flip does not wait on top of the loop's own wait after it.
        {"a paced loop with one long frame", "FDFFDFDF", "FDFFDFDF"},
        // Two frames in a row without a wait: from then on the loop is
        // paced to the platform's frames, at each flip, until it waits.
        {"two long frames", "FDFFFDF", "FDFFFWDF"},
        {"a loop that never waits", "FFFFF", "FFFWFWFW"},
        // Any number of waits in a frame count as its one wait.
        {"waits in a row", "FDDDFFDF", "FDDDFFDF"},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh start: two waits and a flip leave the layer paced.
        SDL_Delay(0);
        SDL_Flip(screen);
        SDL_Delay(0);
        happened.clear();
        for (char step : c.program) {
            happened += step;
            if (step == 'F')
                EXPECT_EQ(SDL_Flip(screen), 0) << "SDL_Flip's result";
            else
                SDL_Delay(1);
        }
        EXPECT_EQ(happened, c.seen) << "flips (F), the program's waits (D) and the platform's "
                                       "waits for a frame (W)";
    }
}

} // namespace
