// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The glyph file (its format: sdl12on2/glyphs.h), drawn with FreeType.
#include "glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// The characters drawn: printable ASCII, what "%i" and any plain label
// writes.
constexpr int firstChar = 32;
constexpr int lastChar = 126;
// FreeType's 26.6 fixed point, rounded as SDL_ttf rounds it.
int floor64(long v)
{
    // Masking with -64 clears the six fraction bits and so rounds towards minus infinity, below
    // zero too: -70 becomes -128, then -2, where a plain division by 64 would give -1.
    return static_cast<int>((v & -64) / 64);
}
int ceil64(long v)
{
    // Adding 63 first carries any fraction into the next whole pixel: 65 gives 2, while an exact
    // 64 stays 1.
    return static_cast<int>(((v + 63) & -64) / 64);
}

bool fail(const std::string& what)
{
    std::fprintf(stderr, "assetgen: %s\n", what.c_str());
    return false;
}

// The first Unicode character map, in the order SDL_ttf looks for one.
bool chooseCharmap(FT_Face face)
{
    // The first match in the font's own order wins, whichever of the accepted pairs it is; if
    // selecting it fails, the search ends there.
    for (int i = 0; i < face->num_charmaps; ++i) {
        const FT_CharMap m = face->charmaps[i];
        if ((m->platform_id == 3 && m->encoding_id == 1) ||
            (m->platform_id == 3 && m->encoding_id == 0) ||
            (m->platform_id == 2 && m->encoding_id == 1) || m->platform_id == 0)
            return FT_Set_Charmap(face, m) == 0;
    }
    return true; // FreeType's own choice stays
}

bool drawAll(FT_Face face, const std::string& font, int points, std::ostringstream& text)
{
    if (!FT_IS_SCALABLE(face))
        return fail(font + " is not a scalable font");
    // The layer lays glyphs side by side by their advances alone.
    if (FT_HAS_KERNING(face))
        return fail(font + " has kerning, which the layer's glyphs do not apply");
    // The size is in 1/64 points, so 15 points pass as 960; the zero resolutions mean 72 dpi,
    // which makes a point one pixel.
    if (!chooseCharmap(face) || FT_Set_Char_Size(face, 0, points * 64, 0, 0) != 0)
        return fail("cannot set " + font + " to " + std::to_string(points) + " points");
    // The scale from font units to 26.6 pixels depends on the size, so it is read only after the
    // size is set.
    const FT_Fixed scale = face->size->metrics.y_scale;
    const int ascent = ceil64(FT_MulFix(face->ascender, scale));
    const int descent = ceil64(FT_MulFix(face->descender, scale));
    text << "# The glyphs of the score font at " << points
         << " points, drawn by tools/assetgen with FreeType\n"
         << "# as SDL_ttf draws them; the font's licence: img/LICENSE.font.\n"
         << "quorvel-glyphs 1\n"
         << "font points " << points << " ascent " << ascent << " descent " << descent << " height "
         << ascent - descent + 1 << "\n";
    for (int c = firstChar; c <= lastChar; ++c) {
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0)
            return fail("cannot draw character " + std::to_string(c) + " of " + font);
        // Both references point into the face's single glyph slot, which the next load overwrites,
        // so they are used only within this pass.
        const FT_Glyph_Metrics& m = face->glyph->metrics;
        const FT_Bitmap& b = face->glyph->bitmap;
        if (b.pixel_mode != FT_PIXEL_MODE_MONO)
            return fail("character " + std::to_string(c) + " of " + font +
                        " is not drawn one bit a pixel");
        const int minx = floor64(m.horiBearingX);
        const int maxy = floor64(m.horiBearingY);
        text << "glyph " << c << " minx " << minx << " maxx " << minx + ceil64(m.width) << " miny "
             << maxy - ceil64(m.height) << " maxy " << maxy << " advance " << ceil64(m.horiAdvance)
             << " width " << b.width << " rows " << b.rows << "\n";
        for (unsigned row = 0; row < b.rows; ++row) {
            // Rows start pitch bytes apart, which can be more than the width needs because of
            // padding.
            const unsigned char* bits = b.buffer + static_cast<long>(row) * b.pitch;
            // The leftmost pixel is the highest bit of its byte: column 10 is tested in byte 1
            // with 0x80 >> 2, or 0x20.
            for (unsigned col = 0; col < b.width; ++col)
                text << ((bits[col / 8] & (0x80 >> (col % 8))) != 0 ? '#' : '.');
            text << "\n";
        }
    }
    return true;
}

} // namespace

bool writeGlyphs(const std::string& font, int points, const std::string& out)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return fail("cannot start FreeType");
    FT_Face face = nullptr;
    bool ok = false;
    std::ostringstream text;
    if (FT_New_Face(library, font.c_str(), 0, &face) != 0) {
        fail("cannot read the font " + font);
    } else {
        ok = drawAll(face, font, points, text);
        // The face belongs to the library, so it is released first.
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    if (!ok)
        return false;
    // The file is opened only once every glyph is drawn, so a font failure leaves an earlier
    // output untouched.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << text.str();
    // Closing flushes the buffer, so the test below also catches a late write error, as well as a
    // failed open.
    file.close();
    if (!file)
        return fail("cannot write " + out);
    std::printf("assetgen: %s (%d points)\n", out.c_str(), points);
    return true;
}
