// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// sheet: the regions of the sprite sheet (sprites.h) as SDL rectangles, for
// the modules that blit from the sheet.
#pragma once

#include <SDL.h>

#include "sprites.h"

// A region of the sprite sheet as SDL's rectangle, its fields 16 bits.
constexpr SDL_Rect sheetRect(SheetRegion r)
{
    return {static_cast<Sint16>(r.x), static_cast<Sint16>(r.y), static_cast<Uint16>(r.w),
            static_cast<Uint16>(r.h)};
}
