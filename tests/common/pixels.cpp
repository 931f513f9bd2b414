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

namespace {

Uint32 readLocked(SDL_Surface* s, int x, int y)
{
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2: {
        Uint16 v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case 3:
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

std::string pixelDifference(SDL_Surface* s, SDL_Rect area, const std::function<Rgb(int, int)>& want)
{
    int x0 = std::max<int>(area.x, 0), y0 = std::max<int>(area.y, 0);
    int x1 = std::min<int>(area.x + area.w, s->w), y1 = std::min<int>(area.y + area.h, s->h);
    Lock lock(s);
    long wrong = 0;
    std::string first;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb got = colourOf(s, readLocked(s, x, y));
            Rgb expected = want(x, y);
            if (!(got == expected) && wrong++ == 0)
                first = at(x, y) + " is " + str(got) + ", expected " + str(expected);
        }
    if (wrong == 0)
        return "";
    return std::to_string(wrong) + " of " + std::to_string((x1 - x0) * (y1 - y0)) +
           " pixels differ; the first, " + first;
}

std::string pixelDifference(SDL_Surface* s, const std::function<Rgb(int, int)>& want)
{
    return pixelDifference(s, SDL_Rect{0, 0, static_cast<Uint16>(s->w), static_cast<Uint16>(s->h)},
                           want);
}

std::string surfaceDifference(SDL_Surface* got, SDL_Surface* expected)
{
    if (got == nullptr || expected == nullptr)
        return std::string(got == nullptr ? "the surface" : "the expected surface") + " is null";
    if (got->w != expected->w || got->h != expected->h)
        return "the size is " + std::to_string(got->w) + "x" + std::to_string(got->h) +
               ", expected " + std::to_string(expected->w) + "x" + std::to_string(expected->h);
    Lock lock(expected);
    return pixelDifference(got, [&](int x, int y) { return colourOf(expected, readLocked(expected, x, y)); });
}
