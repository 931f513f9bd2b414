// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// A committed picture as SDL_image loads it for the game, for the asset
// tests; its pixels are read with pixels.h.
#pragma once

#include "pixels.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

struct Picture {
    std::shared_ptr<SDL_Surface> surface;
    int w = 0, h = 0;  // 0 while the picture did not load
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
