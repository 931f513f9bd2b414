// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// A committed picture as SDL_image loads it for the game, for the asset
// tests; its pixels are read with pixels.h.
#pragma once

#include "pixels.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

struct Picture {
    std::shared_ptr<SDL_Surface> surface;
    int w = 0, h = 0; // 0 while the picture did not load
    SDL_Surface* get() const { return surface.get(); }
    Rgba at(int x, int y) const { return rgbaAt(surface.get(), x, y); }
};

// Loads the picture at path; a picture that does not load is a failure of
// the calling test, named with the path and SDL_image's error.
inline Picture loadPicture(const std::string& path)
{
    Picture p;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        ADD_FAILURE() << path << ": " << IMG_GetError();
        return p;
    }
    p.surface.reset(s, SDL_FreeSurface);
    p.w = s->w;
    p.h = s->h;
    return p;
}

// An SDL_Rect from int coordinates, as the comparisons of pixels.h take it.
inline SDL_Rect sdlRect(int x, int y, int w, int h)
{
    return SDL_Rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                    static_cast<Uint16>(h)};
}

// The smallest box around the pixels added to it, corners inclusive.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1; // empty while x1 < x0
    void add(int x, int y)
    {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    bool empty() const { return x1 < x0; }
};

// Brightness as the eye weighs the three colours, 0 to 255.
inline int luma(Rgba p)
{
    return (p.r * 299 + p.g * 587 + p.b * 114) / 1000;
}

// How far apart two colours are: the sum of the three differences.
inline int distance(Rgba p, Rgba q)
{
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
}

// Every pixel of area has the alpha want (pixels.h's alphaDifference).
inline std::string alphaDifference(const Picture& img, SDL_Rect area, int want)
{
    if (!img.get())
        return "the picture did not load";
    return alphaDifference(img.get(), area, [want](int, int) { return want; });
}
