// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The layer's font for a build without FreeType (the web page's): SDL_ttf's
// calls the program makes (TTF_Init, TTF_OpenFont, TTF_CloseFont, TTF_Quit,
// under SDL_ttf's own names, and TTF_RenderText_Solid through
// bridgeRenderSolid and font2.h) drawn from the font's glyphs drawn beforehand
// (sdl12on2/glyphs.h). A font FILE.ttf at P points is read from the glyph
// file FILE-P.glyphs beside it, which tools/assetgen draws from FILE.ttf;
// when there is none the font fails to open as SDL_ttf fails on a missing
// font, with "Couldn't open FILE.ttf".
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#include <SDL.h>
#pragma GCC diagnostic pop

#include <new>
#include <string>

#include "font2.h"
#include "glyphs.h"

namespace {

bool initialised = false;

// The glyph file of a font file at a size.
std::string glyphFile(const std::string& font, int points)
{
    const size_t dot = font.rfind('.');
    const size_t slash = font.rfind('/');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? font.substr(0, dot) : font) + "-" + std::to_string(points) + ".glyphs";
}

bool readAll(const std::string& path, std::string& text)
{
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    if (in == nullptr)
        return false;
    const Sint64 size = SDL_RWsize(in);
    bool ok = size >= 0;
    if (ok) {
        text.resize(static_cast<size_t>(size));
        ok = size == 0 || SDL_RWread(in, &text[0], static_cast<size_t>(size), 1) == 1;
    }
    SDL_RWclose(in);
    return ok;
}

} // namespace

extern "C" {

// SDL_ttf's calls as the program sees them (SDL 1.2's SDL_ttf.h): its
// TTF_Font is the layer's GlyphFont.
int TTF_Init(void)
{
    initialised = true;
    return 0;
}

int TTF_WasInit(void)
{
    return initialised ? 1 : 0;
}

void TTF_Quit(void)
{
    initialised = false;
}

void* TTF_OpenFont(const char* file, int ptsize)
{
    if (!initialised) {
        SDL_SetError("Library not initialized");
        return nullptr;
    }
    std::string text;
    if (!readAll(glyphFile(file, ptsize), text)) {
        SDL_SetError("Couldn't open %s", file);
        return nullptr;
    }
    GlyphFont* font = new (std::nothrow) GlyphFont;
    if (font == nullptr) {
        SDL_SetError("Out of memory");
        return nullptr;
    }
    std::string error;
    if (!readGlyphs(text, *font, error) || font->points != ptsize) {
        SDL_SetError("Couldn't load font file: %s",
                     error.empty() ? "the glyphs are of another size" : error.c_str());
        delete font;
        return nullptr;
    }
    return font;
}

void TTF_CloseFont(void* font)
{
    delete static_cast<GlyphFont*>(font);
}

void* fontRenderSolid(void* font, const char* text, uint8_t r, uint8_t g, uint8_t b)
{
    if (font == nullptr || text == nullptr) {
        SDL_SetError("Passed a NULL pointer");
        return nullptr;
    }
    SolidText laid;
    std::string error;
    if (!layOutSolid(*static_cast<GlyphFont*>(font), text, laid, error)) {
        SDL_SetError("%s", error.c_str());
        return nullptr;
    }
    // As SDL_ttf makes it: 8 bits a pixel, the colour at index 1 and its
    // opposite at index 0, which is the colour key.
    SDL_Surface* s = SDL_CreateRGBSurface(0, laid.w, laid.h, 8, 0, 0, 0, 0);
    if (s == nullptr)
        return nullptr;
    const SDL_Color colours[2] = {{static_cast<Uint8>(255 - r), static_cast<Uint8>(255 - g),
                                   static_cast<Uint8>(255 - b), 255},
                                  {r, g, b, 255}};
    if (SDL_SetPaletteColors(s->format->palette, colours, 0, 2) != 0 ||
        SDL_SetColorKey(s, SDL_TRUE, 0) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    Uint8* pixels = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < laid.h; ++y)
        SDL_memcpy(pixels + static_cast<ptrdiff_t>(y) * s->pitch,
                   laid.pixels.data() + static_cast<ptrdiff_t>(y) * laid.pitch,
                   static_cast<size_t>(laid.w));
    return s;
}

} // extern "C"
