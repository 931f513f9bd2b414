// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "pixels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

std::ostream& operator<<(std::ostream& out, Rgb c)
{
    return out << str(c);
}

std::string str(Rgb c)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "(%d,%d,%d)", c.r, c.g, c.b);
    return buf;
}

std::ostream& operator<<(std::ostream& out, Rgba c)
{
    return out << str(c);
}

std::string str(Rgba c)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "(%d,%d,%d,%d)", c.r, c.g, c.b, c.a);
    return buf;
}

namespace {

// The caller holds the lock and passes coordinates inside the surface; nothing is checked here.
// Rows are stepped by pitch, not by width, because they may end in padding.
Uint32 readLocked(SDL_Surface* s, int x, int y)
{
    const Uint8* p =
        static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2: {
        // Copying the bytes avoids reading through a pointer that may not be aligned for the type.
        Uint16 v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case 3:
        // No integer type has three bytes, so the value is put together in the host's order to fit
        // the format's masks: 56 34 12 in memory is 0x123456 on a little-endian host.
        return SDL_BYTEORDER == SDL_LIL_ENDIAN ? p[0] | p[1] << 8 | p[2] << 16
                                               : p[2] | p[1] << 8 | p[0] << 16;
    default: {
        Uint32 v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}

Rgb colourOf(SDL_Surface* s, Uint32 value)
{
    Rgb c;
    SDL_GetRGB(value, s->format, &c.r, &c.g, &c.b);
    return c;
}

// Locks s for as long as it lives, where the surface needs it.
struct Lock {
    // The pixels pointer of such a surface is only valid between lock and unlock, so a Lock has to
    // outlive every readLocked call that relies on it.
    explicit Lock(SDL_Surface* s) : s(s)
    {
        if (SDL_MUSTLOCK(s))
            SDL_LockSurface(s);
    }
    ~Lock()
    {
        if (SDL_MUSTLOCK(s))
            SDL_UnlockSurface(s);
    }
    SDL_Surface* s;
};

std::string at(int x, int y)
{
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

Rgba colourAndAlphaOf(SDL_Surface* s, Uint32 value)
{
    Rgba c;
    SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// The pixels of s within area, cut to the surface: [x0, x1) by [y0, y1).
struct Span {
    // The far edges come from the uncut area, so cutting the near side does not shift them: x -5
    // with width 20 gives columns 0 to 14.
    Span(SDL_Surface* s, SDL_Rect area)
        : x0(std::max<int>(area.x, 0)), y0(std::max<int>(area.y, 0)),
          x1(std::min<int>(area.x + area.w, s->w)), y1(std::min<int>(area.y + area.h, s->h))
    {
    }
    // An area wholly outside the surface leaves an end at or before its start. Both sides are
    // tested, as two negative lengths would multiply to a positive size.
    long size() const { return x1 > x0 && y1 > y0 ? static_cast<long>(x1 - x0) * (y1 - y0) : 0; }
    int x0, y0, x1, y1;
};

} // namespace

Uint32 rawPixel(SDL_Surface* s, int x, int y)
{
    Lock lock(s);
    return readLocked(s, x, y);
}

Rgb pixelAt(SDL_Surface* s, int x, int y)
{
    Lock lock(s);
    return colourOf(s, readLocked(s, x, y));
}

Rgba rgbaAt(SDL_Surface* s, int x, int y)
{
    Lock lock(s);
    return colourAndAlphaOf(s, readLocked(s, x, y));
}

namespace {

// Walks every pixel of s within area, row by row from the top, and counts
// those for which describe(x, y, pixel) says what is wrong (an empty answer:
// nothing). Answers "" when none is, else the count and the first of them.
std::string firstDifference(SDL_Surface* s, SDL_Rect area, const char* what,
                            const std::function<std::string(int, int, Uint32)>& describe)
{
    const Span span(s, area);
    // One lock covers the whole walk, and describe is handed the value already read. An area with
    // no pixels on the surface gives "", the same as a match.
    Lock lock(s);
    long wrong = 0;
    std::string first;
    for (int y = span.y0; y < span.y1; ++y)
        for (int x = span.x0; x < span.x1; ++x) {
            std::string problem = describe(x, y, readLocked(s, x, y));
            // The count goes up at every difference, but only the first, found at 0, has its text
            // kept.
            if (!problem.empty() && wrong++ == 0)
                first = at(x, y) + " is " + problem;
        }
    if (wrong == 0)
        return "";
    return std::to_string(wrong) + " of " + std::to_string(span.size()) + " pixels differ" + what +
           "; the first, " + first;
}

} // namespace

std::string pixelDifference(SDL_Surface* s, SDL_Rect area, const std::function<Rgb(int, int)>& want)
{
    return firstDifference(s, area, "", [&](int x, int y, Uint32 pixel) {
        Rgb got = colourOf(s, pixel);
        Rgb expected = want(x, y);
        return got == expected ? std::string() : str(got) + ", expected " + str(expected);
    });
}

std::string alphaDifference(SDL_Surface* s, SDL_Rect area, const std::function<int(int, int)>& want)
{
    // Only alpha decides, yet the message shows the whole colour, such as (10,20,30,0), expected
    // alpha 255.
    return firstDifference(s, area, " in alpha", [&](int x, int y, Uint32 pixel) {
        Rgba got = colourAndAlphaOf(s, pixel);
        int expected = want(x, y);
        return got.a == expected ? std::string()
                                 : str(got) + ", expected alpha " + std::to_string(expected);
    });
}

std::string pixelDifference(SDL_Surface* s, const std::function<Rgb(int, int)>& want)
{
    // SDL 1.2 has Uint16 for a rectangle's width and height, and braces refuse a narrowing from
    // int without the cast.
    return pixelDifference(s, SDL_Rect{0, 0, static_cast<Uint16>(s->w), static_cast<Uint16>(s->h)},
                           want);
}

std::string surfaceDifference(SDL_Surface* got, SDL_Surface* expected)
{
    if (got == nullptr || expected == nullptr)
        return std::string(got == nullptr ? "the surface" : "the expected surface") + " is null";
    // The sizes must agree first: the walk follows got alone, so a smaller expected surface would
    // be read past its edge and a larger one only partly compared.
    if (got->w != expected->w || got->h != expected->h)
        return "the size is " + std::to_string(got->w) + "x" + std::to_string(got->h) +
               ", expected " + std::to_string(expected->w) + "x" + std::to_string(expected->h);
    // Only expected is locked here, as the walk locks got itself. Each value is decoded with its
    // own surface's format, so the depths may differ.
    Lock lock(expected);
    return pixelDifference(
        got, [&](int x, int y) { return colourOf(expected, readLocked(expected, x, y)); });
}
