// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The seam between the two halves of the SDL 1.2 layer (sdl12on2/sdl12.h): the
// SDL 1.2 half (layer12.cpp) sees only Debian's SDL 1.2 headers, the SDL2
// half (bridge2.cpp) only SDL2's, and they talk through plain C types. A
// "surface" here is an SDL2 SDL_Surface, opaque to the 1.2 half. What each
// platform gives the layer is a contract of its own (system.h).
#pragma once

#include <stdint.h>

extern "C" {

// What the 1.2 half mirrors of an SDL2 surface.
struct BridgeSurface {
    void* pixels;
    int w, h, pitch;
    int bitsPerPixel, bytesPerPixel;
    uint32_t rmask, gmask, bmask, amask;
    uint8_t rshift, gshift, bshift, ashift;
    uint8_t rloss, gloss, bloss, aloss;
    void* palette; // SDL2's SDL_Palette: ncolors and colors lead as in 1.2
    int hasColorKey;
    uint32_t colorKey;
    int blended;   // blended by its alpha channel when blitted
    uint8_t alpha; // the surface's own alpha
};

// One input event; kind bridgeOther is one the program's SDL 1.2 has no form of.
enum BridgeEventKind { bridgeOther, bridgeQuit, bridgeKeyDown, bridgeKeyUp };
struct BridgeEvent {
    int kind;
    int scancode; // SDL2's scancode (USB HID usage)
    int keycode;  // SDL2's key code
    int mod;      // SDL2's modifier bits
};

void bridgeSetError(const char* text);
void* bridgeVideoMode(int w, int h, int bpp);
int bridgePresent(void* screen);
void bridgeSetCaption(const char* title);
int bridgeLowerBlit(void* src, int sx, int sy, int w, int h, void* dst, int dx, int dy);
void bridgeFree(void* surface);
void bridgeDescribe(void* surface, BridgeSurface* info);
void* bridgeCreate(int w, int h, int depth, uint32_t r, uint32_t g, uint32_t b, uint32_t a);
void* bridgeConvertLike(void* surface, void* like);
void* bridgeConvertAlpha(void* surface);
int bridgeLock(void* surface);
void bridgeUnlock(void* surface);
uint32_t bridgeMapRGB(void* surface, uint8_t r, uint8_t g, uint8_t b);
void bridgeGetRGBA(void* surface, uint32_t pixel, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a);
int bridgePollEvent(BridgeEvent* event);
const uint8_t* bridgeKeyboard(int* count); // SDL2's state, by scancode
void* bridgeLoadImage(const char* file);
void* bridgeRenderSolid(void* font, const char* text, uint8_t r, uint8_t g, uint8_t b);
}
