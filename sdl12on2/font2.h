// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The layer's font, on SDL2's side: SDL2_ttf's (ttf2.cpp), or glyphs drawn
// beforehand for a build without FreeType (glyphs2.cpp); cmake/sdl12on2.cmake
// links one.
#pragma once

#include <stdint.h>

extern "C" {

// TEXT drawn as SDL_ttf's TTF_RenderText_Solid draws it in the colour R, G,
// B with FONT: a new 8-bit SDL2 surface, the colour at index 1 and the
// colour key at 0; null, with SDL's error set, on a failure.
void* fontRenderSolid(void* font, const char* text, uint8_t r, uint8_t g, uint8_t b);
}
