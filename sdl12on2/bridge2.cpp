// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The SDL2 half of the SDL 1.2 layer (what it covers: sdl12on2/sdl12.h): the
// work behind sdl12on2/bridge.h, done with SDL2 and SDL2_image, and the
// layer's font (sdl12on2/font2.h), the same on every platform. What differs
// (the clock, the waits, the window's scale) each platform gives (system.h).
// SDL2's headers are held to SDL2's own warnings, not to ours (clang and GCC
// both read GCC's pragmas).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#include <SDL.h>
#include <SDL_image.h>
#pragma GCC diagnostic pop

#include <algorithm>

#include "bridge.h"
#include "font2.h"
#include "system.h"

namespace {
SDL_Window* theWindow = nullptr;
// Where the program draws when the window is scaled or may change its size:
// a surface of the program's size in the window surface's format,
// stretched onto the window at each frame by the largest whole number that
// fits it (crisp, every game pixel a square of window pixels), centred on
// black. Null when the scale is 1 and the program draws on the window's own
// surface.
SDL_Surface* canvas = nullptr;

// SDL 1.2's palette of a new surface: black from `first` on (SDL2 starts
// with white).
void blackFrom(SDL_Surface* s, int first)
{
    SDL_Palette* p = s != nullptr ? s->format->palette : nullptr;
    if (p == nullptr || p->ncolors <= first)
        return;
    const SDL_Color black = {0, 0, 0, 255};
    for (int i = first; i < p->ncolors; ++i)
        SDL_SetPaletteColors(p, &black, i, 1);
}

// Shows the program's picture in the window.
int show()
{
    SDL_Surface* win = SDL_GetWindowSurface(theWindow);
    if (win == nullptr)
        return -1;
    if (canvas != nullptr) {
        int scale = std::max(1, std::min(win->w / canvas->w, win->h / canvas->h));
        SDL_Rect to = {(win->w - canvas->w * scale) / 2, (win->h - canvas->h * scale) / 2,
                       canvas->w * scale, canvas->h * scale};
        if ((to.w != win->w || to.h != win->h) && SDL_FillRect(win, nullptr, 0) != 0)
            return -1;
        if (SDL_BlitScaled(canvas, nullptr, win, &to) != 0)
            return -1;
    }
    return SDL_UpdateWindowSurface(theWindow);
}
} // namespace

extern "C" {

void bridgeSetError(const char* text)
{
    SDL_SetError("%s", text);
}

void* bridgeVideoMode(int w, int h, int bpp)
{
    (void)bpp;
    int scale = sysScale(w, h);
    if (theWindow == nullptr) {
        theWindow = SDL_CreateWindow("Quorvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     w * scale, h * scale, 0);
        if (theWindow == nullptr)
            return nullptr;
    } else {
        SDL_SetWindowSize(theWindow, w * scale, h * scale);
    }
    SDL_Surface* win = SDL_GetWindowSurface(theWindow);
    if (canvas != nullptr)
        SDL_FreeSurface(canvas);
    canvas = nullptr;
    if (win == nullptr || (scale == 1 && sysResizes() == 0))
        return win;
    canvas =
        SDL_CreateRGBSurfaceWithFormat(0, w, h, win->format->BitsPerPixel, win->format->format);
    return canvas;
}

int bridgePresent(void* screen)
{
    (void)screen;
    int rc = show();
    sysPresented();
    return rc;
}

int sysRepaint()
{
    return theWindow == nullptr ? 0 : show();
}

void bridgeSetCaption(const char* title)
{
    if (theWindow != nullptr)
        SDL_SetWindowTitle(theWindow, title);
    sysTitle(title);
}

int bridgeLowerBlit(void* src, int sx, int sy, int w, int h, void* dst, int dx, int dy)
{
    SDL_Rect from = {sx, sy, w, h};
    SDL_Rect to = {dx, dy, w, h};
    return SDL_LowerBlit(static_cast<SDL_Surface*>(src), &from, static_cast<SDL_Surface*>(dst),
                         &to);
}

void bridgeFree(void* surface)
{
    SDL_FreeSurface(static_cast<SDL_Surface*>(surface));
}

void bridgeDescribe(void* surface, BridgeSurface* info)
{
    SDL_Surface* s = static_cast<SDL_Surface*>(surface);
    const SDL_PixelFormat* f = s->format;
    info->pixels = s->pixels;
    info->w = s->w;
    info->h = s->h;
    info->pitch = s->pitch;
    info->bitsPerPixel = f->BitsPerPixel;
    info->bytesPerPixel = f->BytesPerPixel;
    info->rmask = f->Rmask;
    info->gmask = f->Gmask;
    info->bmask = f->Bmask;
    info->amask = f->Amask;
    info->rshift = f->Rshift;
    info->gshift = f->Gshift;
    info->bshift = f->Bshift;
    info->ashift = f->Ashift;
    info->rloss = f->Rloss;
    info->gloss = f->Gloss;
    info->bloss = f->Bloss;
    info->aloss = f->Aloss;
    info->palette = f->palette;
    Uint32 key = 0;
    info->hasColorKey = SDL_GetColorKey(s, &key) == 0;
    info->colorKey = key;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(s, &mode);
    info->blended = mode == SDL_BLENDMODE_BLEND;
    Uint8 alpha = 255;
    SDL_GetSurfaceAlphaMod(s, &alpha);
    info->alpha = alpha;
}

void* bridgeCreate(int w, int h, int depth, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    SDL_Surface* s = SDL_CreateRGBSurface(0, w, h, depth, r, g, b, a);
    // Two colours are white and black in both.
    if (s != nullptr && s->format->palette != nullptr && s->format->palette->ncolors > 2)
        blackFrom(s, 0);
    return s;
}

// SDL 1.2 keeps a blended surface blended in any format, and blends every
// surface made for the display with alpha.
void* bridgeConvertLike(void* surface, void* like)
{
    SDL_Surface* s = static_cast<SDL_Surface*>(surface);
    SDL_Surface* out = SDL_ConvertSurface(s, static_cast<SDL_Surface*>(like)->format, 0);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (out != nullptr && SDL_GetSurfaceBlendMode(s, &mode) == 0 && mode == SDL_BLENDMODE_BLEND)
        SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
    return out;
}

void* bridgeConvertAlpha(void* surface)
{
    SDL_Surface* out =
        SDL_ConvertSurfaceFormat(static_cast<SDL_Surface*>(surface), SDL_PIXELFORMAT_ARGB8888, 0);
    if (out != nullptr)
        SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
    return out;
}

int bridgeLock(void* surface)
{
    return SDL_LockSurface(static_cast<SDL_Surface*>(surface));
}

void bridgeUnlock(void* surface)
{
    SDL_UnlockSurface(static_cast<SDL_Surface*>(surface));
}

uint32_t bridgeMapRGB(void* surface, uint8_t r, uint8_t g, uint8_t b)
{
    return SDL_MapRGB(static_cast<SDL_Surface*>(surface)->format, r, g, b);
}

void bridgeGetRGBA(void* surface, uint32_t pixel, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a)
{
    SDL_GetRGBA(pixel, static_cast<SDL_Surface*>(surface)->format, r, g, b, a);
}

int bridgePollEvent(BridgeEvent* event)
{
    SDL_Event e;
    if (SDL_PollEvent(&e) == 0)
        return 0;
    event->kind = bridgeOther;
    if (e.type == SDL_QUIT) {
        event->kind = bridgeQuit;
    } else if ((e.type == SDL_KEYDOWN && e.key.repeat == 0) || e.type == SDL_KEYUP) {
        // SDL 1.2 sends no key repeats unless asked to.
        event->kind = e.type == SDL_KEYDOWN ? bridgeKeyDown : bridgeKeyUp;
        event->scancode = e.key.keysym.scancode;
        event->keycode = e.key.keysym.sym;
        event->mod = e.key.keysym.mod;
    }
    return 1;
}

const uint8_t* bridgeKeyboard(int* count)
{
    return SDL_GetKeyboardState(count);
}

void* bridgeLoadImage(const char* file)
{
    return IMG_Load(file);
}

void* bridgeRenderSolid(void* font, const char* text, uint8_t r, uint8_t g, uint8_t b)
{
    SDL_Surface* s = static_cast<SDL_Surface*>(fontRenderSolid(font, text, r, g, b));
    // The background and the text's colour, the rest black as in SDL 1.2.
    blackFrom(s, 2);
    return s;
}

} // extern "C"
