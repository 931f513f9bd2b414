// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// What SDL 1.2 answers about pixel formats, case by case: built against the
// desktop's SDL 1.2, and for the web and for Windows with the SDL 1.2 layer
// (sdl12on2/), it prints one line a case: a surface's format (bits and
// bytes per pixel, masks, shifts, losses, flags, colour key, alpha, pitch),
// what SDL_MapRGB gives for a set of colours and what SDL_GetRGB and
// SDL_GetRGBA give back for a set of pixels. layer_compare.py runs the
// desktop's build and a platform's and compares them line by line, so the
// layer answers as SDL 1.2 does.
//
//     layer_cases FONT    (FONT: a TrueType font, for the colour-keyed text)
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Format {
    const char* name;
    int depth;
    Uint32 r, g, b, a;
};

// Every depth with SDL 1.2's own masks (all 0), and masks of each order a
// caller asks for, with and without alpha.
const Format formats[] = {
    {"1-bit", 1, 0, 0, 0, 0},
    {"8-bit", 8, 0, 0, 0, 0},
    {"15-bit", 15, 0, 0, 0, 0},
    {"16-bit", 16, 0, 0, 0, 0},
    {"24-bit", 24, 0, 0, 0, 0},
    {"32-bit", 32, 0, 0, 0, 0},
    {"16-bit 565", 16, 0xf800, 0x07e0, 0x001f, 0},
    {"16-bit 555", 16, 0x7c00, 0x03e0, 0x001f, 0},
    {"16-bit 4444", 16, 0x0f00, 0x00f0, 0x000f, 0xf000},
    {"24-bit RGB", 24, 0xff0000, 0x00ff00, 0x0000ff, 0},
    {"24-bit BGR", 24, 0x0000ff, 0x00ff00, 0xff0000, 0},
    {"32-bit XRGB", 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0},
    {"32-bit XBGR", 32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0},
    {"32-bit ARGB", 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000},
    {"32-bit ABGR", 32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000},
    {"32-bit RGBA", 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff},
};

// Colours for SDL_MapRGB: black, white, each primary, and one whose low bits
// each format drops differently.
const SDL_Color colourCases[] = {
    {0, 0, 0, 0},   {255, 255, 255, 0}, {255, 0, 0, 0},
    {0, 255, 0, 0}, {0, 0, 255, 0},     {18, 52, 86, 0},
};

// Pixels for SDL_GetRGB and SDL_GetRGBA, each masked to the format's bits.
const Uint32 pixelValues[] = {0x00000000u, 0xffffffffu, 0x12345678u, 0x0000f81fu, 0x00000001u};

// Widths whose rows need 0 to 3 bytes of padding at every depth.
const int widths[] = {1, 2, 3, 5, 7, 320};

// `sized`: with the width, height and pitch.
std::string describe(const SDL_Surface* s, bool sized)
{
    const SDL_PixelFormat* f = s->format;
    char text[512];
    std::snprintf(text, sizeof text,
                  "bits %u bytes %u masks %08x %08x %08x %08x shifts %u %u %u %u losses %u %u %u %u"
                  " flags %s%s colorkey %08x palette %d",
                  f->BitsPerPixel, f->BytesPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask,
                  f->Rshift, f->Gshift, f->Bshift, f->Ashift, f->Rloss, f->Gloss, f->Bloss,
                  f->Aloss, (s->flags & SDL_SRCCOLORKEY) != 0 ? "keyed" : "-",
                  (s->flags & SDL_SRCALPHA) != 0 ? ",blended" : "", f->colorkey,
                  f->palette != nullptr ? f->palette->ncolors : -1);
    std::string out = text;
    // The surface's own alpha, which SDL 1.2 reads only where the pixels
    // have none.
    if (f->Amask == 0)
        out += " alpha " + std::to_string(f->alpha);
    if (sized)
        out += " w " + std::to_string(s->w) + " h " + std::to_string(s->h) + " pitch " +
               std::to_string(s->pitch);
    return out;
}

// The pixel of `bits` that a format of that depth holds.
Uint32 masked(Uint32 pixel, int bits)
{
    return bits >= 32 ? pixel : pixel & ((1u << bits) - 1u);
}

std::string colours(const SDL_Surface* s)
{
    std::string out = "map";
    char text[64];
    for (const SDL_Color& c : colourCases) {
        std::snprintf(text, sizeof text, " %08x", SDL_MapRGB(s->format, c.r, c.g, c.b));
        out += text;
    }
    out += " get";
    for (Uint32 p : pixelValues) {
        Uint32 pixel = masked(p, s->format->BitsPerPixel);
        Uint8 r = 1, g = 1, b = 1, a = 1;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        std::snprintf(text, sizeof text, " %02x%02x%02x", r, g, b);
        out += text;
        r = g = b = a = 1;
        SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
        std::snprintf(text, sizeof text, "/%02x%02x%02x%02x", r, g, b, a);
        out += text;
    }
    return out;
}

void line(const std::string& name, const SDL_Surface* s, bool sized = true)
{
    if (s == nullptr) {
        std::printf("%s: case none (%s)\n", name.c_str(), SDL_GetError());
        return;
    }
    std::printf("%s: case %s %s\n", name.c_str(), describe(s, sized).c_str(), colours(s).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::printf("usage: layer_cases FONT\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || TTF_Init() < 0) {
        std::printf("SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* screen = SDL_SetVideoMode(320, 240, 32, SDL_SWSURFACE);
    if (screen == nullptr) {
        std::printf("SDL_SetVideoMode: %s\n", SDL_GetError());
        return 1;
    }
    line("screen", screen);

    for (const Format& f : formats)
        for (int w : widths) {
            SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, 3, f.depth, f.r, f.g, f.b, f.a);
            line(std::string(f.name) + " width " + std::to_string(w), s);
            // Only one width a format in the screen's own format: the
            // conversion keeps the size, and the format is the screen's.
            if (s != nullptr && w == 5) {
                SDL_Surface* d = SDL_DisplayFormat(s);
                line(std::string(f.name) + " in the display's format", d);
                SDL_FreeSurface(d);
                d = SDL_DisplayFormatAlpha(s);
                line(std::string(f.name) + " in the display's format with alpha", d);
                SDL_FreeSurface(d);
            }
            SDL_FreeSurface(s);
        }

    // Text rendered solid: 8 bits, its background the colour key.
    TTF_Font* font = TTF_OpenFont(argv[1], 15);
    if (font == nullptr) {
        std::printf("TTF_OpenFont %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Color black = {0, 0, 0, 0};
    // Its size is the font library's; the rest is SDL 1.2's.
    SDL_Surface* text = TTF_RenderText_Solid(font, "0", black);
    line("solid text", text, false);
    if (text != nullptr) {
        SDL_Surface* d = SDL_DisplayFormat(text);
        line("solid text in the display's format", d, false);
        SDL_FreeSurface(d);
    }
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    std::printf("done\n");
    return 0;
}
