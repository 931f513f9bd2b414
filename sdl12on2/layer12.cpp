// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The SDL 1.2 half of the SDL 1.2 layer (what it covers: sdl12on2/sdl12.h).
// It sees Debian's SDL 1.2 headers only, so every type here is SDL 1.2's
// own; the SDL2 work goes through sdl12on2/bridge.h.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

#include "bridge.h"
#include "system.h"

namespace {

// An SDL 1.2 surface around an SDL2 one: the program reads the 1.2 fields
// (w, h, pitch, pixels, format), the layer hands the SDL2 one to SDL2.
struct Wrapped {
    SDL_Surface pub; // first: a Wrapped* is the program's SDL_Surface*
    SDL_PixelFormat format;
    void* real;
    // The depth the caller asked for, which SDL 1.2 reports as it was asked
    // (16 for masks of 15 bits); 0 reports SDL2's.
    int depth = 0;
    // Made with SDL 1.2's own masks (all 0): SDL 1.2 then reports no loss
    // for the alpha it does not have.
    bool defaultMasks = false;
};

Wrapped* screen12 = nullptr;
// The surface the program draws on when it asked for a depth of its own;
// the flip converts it into the window's.
void* shadow = nullptr;
void* window = nullptr;

Wrapped* wrapped(SDL_Surface* s)
{
    return reinterpret_cast<Wrapped*>(s);
}

Wrapped* ofFormat(SDL_PixelFormat* f)
{
    return reinterpret_cast<Wrapped*>(reinterpret_cast<char*>(f) - offsetof(Wrapped, format));
}

// SDL 1.2's view of an SDL2 surface, refreshed from it.
void mirror(Wrapped* w)
{
    BridgeSurface info;
    bridgeDescribe(w->real, &info);
    SDL_PixelFormat& f = w->format;
    f.palette = static_cast<SDL_Palette*>(info.palette);
    f.BitsPerPixel = static_cast<Uint8>(info.bitsPerPixel);
    f.BytesPerPixel = static_cast<Uint8>(info.bytesPerPixel);
    f.Rloss = info.rloss;
    f.Gloss = info.gloss;
    f.Bloss = info.bloss;
    f.Aloss = info.aloss;
    f.Rshift = info.rshift;
    f.Gshift = info.gshift;
    f.Bshift = info.bshift;
    f.Ashift = info.ashift;
    f.Rmask = info.rmask;
    f.Gmask = info.gmask;
    f.Bmask = info.bmask;
    f.Amask = info.amask;
    f.colorkey = info.colorKey;
    f.alpha = info.alpha;
    if (w->depth != 0)
        f.BitsPerPixel = static_cast<Uint8>(w->depth);
    if (w->defaultMasks && f.Amask == 0 && f.palette == nullptr)
        f.Aloss = 0;
    SDL_Surface& s = w->pub;
    s.flags = SDL_SWSURFACE | (info.hasColorKey ? SDL_SRCCOLORKEY : 0u) |
              (info.blended ? SDL_SRCALPHA : 0u);
    s.format = &f;
    s.w = info.w;
    s.h = info.h;
    // SDL 1.2 keeps the pitch in 16 bits; the program's pictures are far
    // narrower than that.
    s.pitch = static_cast<Uint16>(info.pitch);
    s.pixels = info.pixels;
    s.clip_rect = {0, 0, static_cast<Uint16>(info.w), static_cast<Uint16>(info.h)};
    s.refcount = 1;
}

SDL_Surface* wrap(void* real)
{
    if (real == nullptr)
        return nullptr;
    Wrapped* w = new (std::nothrow) Wrapped{};
    if (w == nullptr) {
        bridgeFree(real);
        SDL_SetError("Out of memory");
        return nullptr;
    }
    w->real = real;
    mirror(w);
    return &w->pub;
}

void* real(SDL_Surface* s)
{
    return s == nullptr ? nullptr : wrapped(s)->real;
}

// Whether the program waited since its last flip, and how many frames in a
// row (from one flip to the next) it has not. A loop that waits for its
// frames (the game's, the menu's) is left to its own pace: after a frame
// that took all its time, and so did not wait, its next flip does not wait
// as well. Only a loop that has not waited for two frames in a row is paced
// to the platform's frames (the browser's), at each flip. So no frame waits
// twice.
bool waitedSinceFlip = false;
int framesWithoutWait = 0;
constexpr int unpacedAfterFrames = 2;

// SDL 1.2's key codes of SDL2's scancodes. A scancode is the key's USB HID
// usage; the letters and digits are 4-29 and 30-39.
struct KeyName {
    int scancode;
    SDLKey key;
};
const KeyName keyNames[] = {
    {40, SDLK_RETURN},       {41, SDLK_ESCAPE},    {42, SDLK_BACKSPACE}, {43, SDLK_TAB},
    {44, SDLK_SPACE},        {45, SDLK_MINUS},     {46, SDLK_EQUALS},    {47, SDLK_LEFTBRACKET},
    {48, SDLK_RIGHTBRACKET}, {49, SDLK_BACKSLASH}, {51, SDLK_SEMICOLON}, {52, SDLK_QUOTE},
    {53, SDLK_BACKQUOTE},    {54, SDLK_COMMA},     {55, SDLK_PERIOD},    {56, SDLK_SLASH},
    {57, SDLK_CAPSLOCK},     {58, SDLK_F1},        {59, SDLK_F2},        {60, SDLK_F3},
    {61, SDLK_F4},           {62, SDLK_F5},        {63, SDLK_F6},        {64, SDLK_F7},
    {65, SDLK_F8},           {66, SDLK_F9},        {67, SDLK_F10},       {68, SDLK_F11},
    {69, SDLK_F12},          {70, SDLK_PRINT},     {71, SDLK_SCROLLOCK}, {72, SDLK_PAUSE},
    {73, SDLK_INSERT},       {74, SDLK_HOME},      {75, SDLK_PAGEUP},    {76, SDLK_DELETE},
    {77, SDLK_END},          {78, SDLK_PAGEDOWN},  {79, SDLK_RIGHT},     {80, SDLK_LEFT},
    {81, SDLK_DOWN},         {82, SDLK_UP},        {83, SDLK_NUMLOCK},   {84, SDLK_KP_DIVIDE},
    {85, SDLK_KP_MULTIPLY},  {86, SDLK_KP_MINUS},  {87, SDLK_KP_PLUS},   {88, SDLK_KP_ENTER},
    {89, SDLK_KP1},          {90, SDLK_KP2},       {91, SDLK_KP3},       {92, SDLK_KP4},
    {93, SDLK_KP5},          {94, SDLK_KP6},       {95, SDLK_KP7},       {96, SDLK_KP8},
    {97, SDLK_KP9},          {98, SDLK_KP0},       {99, SDLK_KP_PERIOD}, {103, SDLK_KP_EQUALS},
    {224, SDLK_LCTRL},       {225, SDLK_LSHIFT},   {226, SDLK_LALT},     {227, SDLK_LSUPER},
    {228, SDLK_RCTRL},       {229, SDLK_RSHIFT},   {230, SDLK_RALT},     {231, SDLK_RSUPER},
};

SDLKey keyOf(int scancode)
{
    if (scancode >= 4 && scancode <= 29)
        return static_cast<SDLKey>(SDLK_a + (scancode - 4));
    if (scancode >= 30 && scancode <= 38)
        return static_cast<SDLKey>(SDLK_1 + (scancode - 30));
    if (scancode == 39)
        return SDLK_0;
    for (const KeyName& k : keyNames)
        if (k.scancode == scancode)
            return k.key;
    return SDLK_UNKNOWN;
}

Uint8 keyTable[SDLK_LAST];

} // namespace

extern "C" {

// SDL 1.2's SDL_SetError returns nothing, SDL2's an int; the message goes
// to SDL2's, where SDL_GetError finds it.
void layer12_SetError(const char* fmt, ...)
{
    char text[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    bridgeSetError(text);
}

SDL_Surface* layer12_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
    (void)flags; // always a software surface, as the program asks
    void* win = bridgeVideoMode(width, height, 0);
    if (win == nullptr)
        return nullptr;
    // SDL 1.2 frees the previous screen when the mode changes.
    if (shadow != nullptr)
        bridgeFree(shadow);
    shadow = nullptr;
    delete screen12;
    screen12 = nullptr;
    window = win;
    BridgeSurface info;
    bridgeDescribe(win, &info);
    void* drawn = win;
    if (bpp != 0 && bpp != info.bitsPerPixel) {
        shadow = bridgeCreate(width, height, bpp, 0, 0, 0, 0);
        if (shadow == nullptr)
            return nullptr;
        drawn = shadow;
    }
    screen12 = new (std::nothrow) Wrapped{};
    if (screen12 == nullptr) {
        SDL_SetError("Out of memory");
        return nullptr;
    }
    screen12->real = drawn;
    // Described as SDL 1.2 describes a screen whose driver names no masks of
    // its own.
    screen12->defaultMasks = true;
    mirror(screen12);
    return &screen12->pub;
}

// SDL 1.2's description of the display: before a mode is set, the format
// the window's surface has in the browser (32-bit RGB); after it, the
// screen's own.
const SDL_VideoInfo* layer12_GetVideoInfo(void)
{
    static SDL_PixelFormat display = [] {
        SDL_PixelFormat f{};
        f.BitsPerPixel = 32;
        f.BytesPerPixel = 4;
        f.Rshift = 16;
        f.Gshift = 8;
        f.Bshift = 0;
        f.Rmask = 0x00ff0000;
        f.Gmask = 0x0000ff00;
        f.Bmask = 0x000000ff;
        f.alpha = 255;
        return f;
    }();
    static SDL_VideoInfo info;
    info = SDL_VideoInfo{};
    if (screen12 != nullptr) {
        info.vfmt = &screen12->format;
        info.current_w = screen12->pub.w;
        info.current_h = screen12->pub.h;
    } else {
        info.vfmt = &display;
    }
    return &info;
}

int layer12_Flip(SDL_Surface* s)
{
    if (s == nullptr || screen12 == nullptr || s != &screen12->pub) {
        SDL_SetError("SDL_Flip: not the screen");
        return -1;
    }
    if (shadow != nullptr)
        bridgeLowerBlit(shadow, 0, 0, s->w, s->h, window, 0, 0);
    int rc = bridgePresent(window);
    if (waitedSinceFlip)
        framesWithoutWait = 0;
    else if (framesWithoutWait < unpacedAfterFrames)
        ++framesWithoutWait;
    waitedSinceFlip = false;
    if (framesWithoutWait >= unpacedAfterFrames)
        sysWaitFrame();
    return rc;
}

void layer12_WM_SetCaption(const char* title, const char* icon)
{
    (void)icon;
    bridgeSetCaption(title);
}

// SDL 1.2's blit: the source rectangle is clipped to the source, then to the
// destination's clip rectangle, with the destination rectangle's 16-bit
// fields moved as it goes; what is drawn is written back into it, and a
// blit that draws nothing writes a width and height of 0.
int layer12_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect)
{
    if (src == nullptr || dst == nullptr) {
        SDL_SetError("SDL_UpperBlit: passed a NULL surface");
        return -1;
    }
    SDL_Rect whole = {0, 0, 0, 0};
    if (dstrect == nullptr)
        dstrect = &whole;
    int srcx, srcy, w, h;
    if (srcrect != nullptr) {
        srcx = srcrect->x;
        w = srcrect->w;
        if (srcx < 0) {
            w += srcx;
            // 16-bit fields, as in SDL 1.2: they wrap where it wraps.
            dstrect->x = static_cast<Sint16>(dstrect->x - srcx);
            srcx = 0;
        }
        int maxw = src->w - srcx;
        if (maxw < w)
            w = maxw;
        srcy = srcrect->y;
        h = srcrect->h;
        if (srcy < 0) {
            h += srcy;
            dstrect->y = static_cast<Sint16>(dstrect->y - srcy);
            srcy = 0;
        }
        int maxh = src->h - srcy;
        if (maxh < h)
            h = maxh;
    } else {
        srcx = 0;
        srcy = 0;
        w = src->w;
        h = src->h;
    }
    const SDL_Rect& clip = dst->clip_rect;
    int dx = clip.x - dstrect->x;
    if (dx > 0) {
        w -= dx;
        dstrect->x = static_cast<Sint16>(dstrect->x + dx);
        srcx += dx;
    }
    dx = dstrect->x + w - clip.x - clip.w;
    if (dx > 0)
        w -= dx;
    int dy = clip.y - dstrect->y;
    if (dy > 0) {
        h -= dy;
        dstrect->y = static_cast<Sint16>(dstrect->y + dy);
        srcy += dy;
    }
    dy = dstrect->y + h - clip.y - clip.h;
    if (dy > 0)
        h -= dy;
    if (w > 0 && h > 0) {
        dstrect->w = static_cast<Uint16>(w);
        dstrect->h = static_cast<Uint16>(h);
        return bridgeLowerBlit(real(src), srcx, srcy, w, h, real(dst), dstrect->x, dstrect->y);
    }
    dstrect->w = 0;
    dstrect->h = 0;
    return 0;
}

void layer12_FreeSurface(SDL_Surface* s)
{
    // The screen belongs to the video mode, as in SDL 1.2.
    if (s == nullptr || (screen12 != nullptr && s == &screen12->pub))
        return;
    bridgeFree(wrapped(s)->real);
    delete wrapped(s);
}

SDL_Surface* layer12_CreateRGBSurface(Uint32 flags, int w, int h, int depth, Uint32 r, Uint32 g,
                                      Uint32 b, Uint32 a)
{
    (void)flags;
    SDL_Surface* s = wrap(bridgeCreate(w, h, depth, r, g, b, a));
    if (s != nullptr) {
        wrapped(s)->depth = depth;
        wrapped(s)->defaultMasks = r == 0 && g == 0 && b == 0 && a == 0;
        mirror(wrapped(s));
    }
    return s;
}

SDL_Surface* layer12_DisplayFormat(SDL_Surface* s)
{
    if (s == nullptr || screen12 == nullptr) {
        SDL_SetError("No video mode has been set");
        return nullptr;
    }
    return wrap(bridgeConvertLike(real(s), screen12->real));
}

SDL_Surface* layer12_DisplayFormatAlpha(SDL_Surface* s)
{
    if (s == nullptr) {
        SDL_SetError("SDL_DisplayFormatAlpha: passed a NULL surface");
        return nullptr;
    }
    return wrap(bridgeConvertAlpha(real(s)));
}

SDL_Surface* layer12_ConvertSurface(SDL_Surface* s, SDL_PixelFormat* fmt, Uint32 flags)
{
    (void)flags;
    if (s == nullptr || fmt == nullptr) {
        SDL_SetError("SDL_ConvertSurface: passed a NULL surface");
        return nullptr;
    }
    return wrap(bridgeConvertLike(real(s), ofFormat(fmt)->real));
}

int layer12_LockSurface(SDL_Surface* s)
{
    int rc = bridgeLock(real(s));
    mirror(wrapped(s));
    return rc;
}

void layer12_UnlockSurface(SDL_Surface* s)
{
    bridgeUnlock(real(s));
}

Uint32 layer12_MapRGB(const SDL_PixelFormat* const fmt, const Uint8 r, const Uint8 g, const Uint8 b)
{
    return bridgeMapRGB(ofFormat(const_cast<SDL_PixelFormat*>(fmt))->real, r, g, b);
}

// SDL 1.2's reading of a pixel: each channel's bits widened to 8 by
// repeating its high bits in the low ones (31 of 5 bits is 255, 21 is 173),
// a missing alpha opaque; a palette's colour by its index, opaque.
void layer12_GetRGBA(Uint32 pixel, const SDL_PixelFormat* const fmt, Uint8* r, Uint8* g, Uint8* b,
                     Uint8* a)
{
    if (fmt->palette != nullptr) {
        const SDL_Color c = pixel < static_cast<Uint32>(fmt->palette->ncolors)
                                ? fmt->palette->colors[pixel]
                                : SDL_Color{0, 0, 0, 0};
        *r = c.r;
        *g = c.g;
        *b = c.b;
        *a = SDL_ALPHA_OPAQUE;
        return;
    }
    auto widen = [pixel](Uint32 mask, Uint8 shift, Uint8 loss) {
        if (mask == 0)
            return Uint8{0};
        const unsigned v = (pixel & mask) >> shift;
        return static_cast<Uint8>((v << loss) + (v >> (8 - (loss << 1))));
    };
    *r = widen(fmt->Rmask, fmt->Rshift, fmt->Rloss);
    *g = widen(fmt->Gmask, fmt->Gshift, fmt->Gloss);
    *b = widen(fmt->Bmask, fmt->Bshift, fmt->Bloss);
    *a = fmt->Amask != 0 ? widen(fmt->Amask, fmt->Ashift, fmt->Aloss) : Uint8{SDL_ALPHA_OPAQUE};
}

void layer12_GetRGB(Uint32 pixel, const SDL_PixelFormat* const fmt, Uint8* r, Uint8* g, Uint8* b)
{
    Uint8 a = 0;
    layer12_GetRGBA(pixel, fmt, r, g, b, &a);
}

int layer12_PollEvent(SDL_Event* event)
{
    BridgeEvent e;
    while (bridgePollEvent(&e)) {
        if (e.kind == bridgeOther)
            continue;
        if (event == nullptr)
            return 1;
        std::memset(event, 0, sizeof *event);
        if (e.kind == bridgeQuit) {
            event->type = SDL_QUIT;
        } else {
            event->key.type = e.kind == bridgeKeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            event->key.state = e.kind == bridgeKeyDown ? SDL_PRESSED : SDL_RELEASED;
            // SDL 1.2's scancode is 8 bits.
            event->key.keysym.scancode = static_cast<Uint8>(e.scancode);
            event->key.keysym.sym = keyOf(e.scancode);
            // SDL2 kept SDL 1.2's modifier bits.
            event->key.keysym.mod = static_cast<SDLMod>(e.mod);
        }
        return 1;
    }
    return 0;
}

Uint8* layer12_GetKeyState(int* numkeys)
{
    int count = 0;
    const uint8_t* state = bridgeKeyboard(&count);
    std::memset(keyTable, 0, sizeof keyTable);
    // A key is down while the keyboard or one of the page's own controls
    // (touch, gamepads) holds it.
    int pageCount = 0;
    const uint8_t* page = sysControlKeys(&pageCount);
    for (int sc = 0; sc < count || sc < pageCount; ++sc)
        if ((sc < count && state[sc] != 0) || (sc < pageCount && page[sc] != 0)) {
            SDLKey k = keyOf(sc);
            if (k != SDLK_UNKNOWN)
                keyTable[k] = 1;
        }
    if (numkeys != nullptr)
        *numkeys = SDLK_LAST;
    return keyTable;
}

Uint32 layer12_GetTicks()
{
    return sysTicks();
}

void layer12_Delay(Uint32 ms)
{
    waitedSinceFlip = true;
    sysDelay(ms);
}

SDL_Surface* layer12_IMG_Load(const char* file)
{
    return wrap(bridgeLoadImage(file));
}

SDL_Surface* layer12_TTF_RenderText_Solid(TTF_Font* font, const char* text, SDL_Color fg)
{
    return wrap(bridgeRenderSolid(font, text, fg.r, fg.g, fg.b));
}

} // extern "C"
