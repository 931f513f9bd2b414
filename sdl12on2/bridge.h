// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The seam between the two halves of the SDL 1.2 layer (sdl12on2/sdl12.h): the
// SDL 1.2 half (layer12.cpp) sees only Debian's SDL 1.2 headers, the SDL2
// half (bridge2.cpp) only SDL2's, and they talk through plain C types. A
// "surface" here is an SDL2 SDL_Surface, opaque to the 1.2 half. The last
// group is what each platform gives (the browser: platform/web/browser.cpp; Windows:
// platform/windows/platform.cpp).
#pragma once

#include <stdint.h>

extern "C" {

// What the 1.2 half mirrors of an SDL2 surface.
struct WebSurfaceInfo {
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

// One input event; kind webOther is one the program's SDL 1.2 has no form of.
enum WebEventKind { webOther, webQuit, webKeyDown, webKeyUp };
struct WebEvent {
    int kind;
    int scancode; // SDL2's scancode (USB HID usage)
    int keycode;  // SDL2's key code
    int mod;      // SDL2's modifier bits
};

void webSetError(const char* text);
void* webVideoMode(int w, int h, int bpp);
int webPresent(void* screen);
void webSetCaption(const char* title);
int webLowerBlit(void* src, int sx, int sy, int w, int h, void* dst, int dx, int dy);
void webFree(void* surface);
void webDescribe(void* surface, WebSurfaceInfo* info);
void* webCreate(int w, int h, int depth, uint32_t r, uint32_t g, uint32_t b, uint32_t a);
void* webConvertLike(void* surface, void* like);
void* webConvertAlpha(void* surface);
int webLock(void* surface);
void webUnlock(void* surface);
uint32_t webMapRGB(void* surface, uint8_t r, uint8_t g, uint8_t b);
void webGetRGBA(void* surface, uint32_t pixel, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a);
int webPollEvent(WebEvent* event);
const uint8_t* webKeyboard(int* count); // SDL2's state, by scancode
void* webLoadImage(const char* file);
void* webRenderSolid(void* font, const char* text, uint8_t r, uint8_t g, uint8_t b);
int webRepaint(); // shows the last frame again (the window was uncovered)

// The platform's part.
uint32_t webTicks();
void webDelay(uint32_t ms);
void webWaitFrame();           // when the program's loop flips without waiting
void webPresented();           // after each frame shown
void webTitle(const char* title);
int webScale(int w, int h);    // the window's whole-number scale for a w x h screen
// The keys the platform's own controls hold besides the keyboard (the page's
// touch controls and gamepads, platform/web/pagekeys.cpp), by SDL2 scancode.
const uint8_t* webPageKeys(int* count);
}
