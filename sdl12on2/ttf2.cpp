// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The layer's font with SDL2_ttf (and FreeType): the program's TTF_Init,
// TTF_OpenFont, TTF_CloseFont and TTF_Quit link straight to SDL2_ttf's, and
// TTF_RenderText_Solid comes here through bridgeRenderSolid (font2.h).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#include <SDL.h>
#include <SDL_ttf.h>
#pragma GCC diagnostic pop

#include "font2.h"

extern "C" void* fontRenderSolid(void* font, const char* text, uint8_t r, uint8_t g, uint8_t b)
{
    SDL_Color fg = {r, g, b, 255};
    return TTF_RenderText_Solid(static_cast<TTF_Font*>(font), text, fg);
}
