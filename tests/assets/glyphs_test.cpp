// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The page's score font: the committed glyphs (img/hyperfont-15.glyphs), laid
// out by the layer's own code (sdl12on2/glyphs.cpp), draw every text pixel
// for pixel as SDL_ttf draws it from img/hyperfont.ttf.
#include "files.h"
#include "glyphs.h"
#include "mixer_settings.h"
#include "pixels.h"

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string root = QUORVEL_SOURCE_DIR;

// EXPECT_TRUE rather than ASSERT_TRUE, since GoogleTest's fatal checks return nothing and so
// cannot stand in a function that returns a value. After a failed read the caller still gets a
// font, in whatever state readGlyphs left it.
GlyphFont committedGlyphs()
{
    GlyphFont font;
    std::string error;
    const std::string path = root + "/img/hyperfont-15.glyphs";
    EXPECT_TRUE(readGlyphs(readFile(path), font, error)) << path << ": " << error;
    return font;
}

// Where SDL_ttf's text and the layer's differ: their sizes, or the first
// pixels that differ, with both values.
std::string difference(SDL_Surface* theirs, const SolidText& ours)
{
    // The sizes come first because the loops below take their bounds from ours alone; on a smaller
    // surface they would read past its end.
    if (theirs->w != ours.w || theirs->h != ours.h)
        return "SDL_ttf's is " + std::to_string(theirs->w) + "x" + std::to_string(theirs->h) +
               ", the glyphs' " + std::to_string(ours.w) + "x" + std::to_string(ours.h);
    std::string out;
    int shown = 0;
    for (int y = 0; y < ours.h; ++y)
        for (int x = 0; x < ours.w; ++x) {
            const Uint32 want = rawPixel(theirs, x, y);
            // Rows start pitch apart, not w apart, as a row may be longer than the text is wide.
            const int got = ours.pixels[static_cast<size_t>(y * ours.pitch + x)];
            // shown goes up only where the values differ, so at most five pixels are listed
            // however many there are. An empty result means that the two texts agree.
            if (want != static_cast<Uint32>(got) && shown++ < 5)
                out += " (" + std::to_string(x) + "," + std::to_string(y) + "): SDL_ttf " +
                       std::to_string(want) + ", glyphs " + std::to_string(got);
        }
    return out;
}

class Glyphs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test's body, but GoogleTest still runs TearDown, which
        // therefore has to cope with a font that was never opened.
        ASSERT_EQ(TTF_Init(), 0) << "TTF_Init: " << TTF_GetError();
        font = TTF_OpenFont((root + "/img/hyperfont.ttf").c_str(), gameFontPoints);
        ASSERT_NE(font, nullptr) << TTF_GetError();
        glyphs = committedGlyphs();
    }
    void TearDown() override
    {
        if (font != nullptr)
            TTF_CloseFont(font);
        // The font has to be closed before this, while SDL_ttf is still running.
        TTF_Quit();
    }
    TTF_Font* font = nullptr;
    GlyphFont glyphs;
};

} // namespace

TEST_F(Glyphs, DrawEveryTextAsSdlTtfDrawsIt)
{
    // Every score the game draws, every character the file has, and texts
    // of several glyphs.
    std::vector<std::string> texts;
    for (int score = 0; score <= 5; ++score)
        texts.push_back(std::to_string(score));
    for (int c = 32; c <= 126; ++c)
        texts.emplace_back(1, static_cast<char>(c));
    // "-2147483648" is the longest text a 32-bit int can give, 11 characters; " x " has blanks at
    // both ends, which must count towards the width.
    for (const char* t : {"10", "-2147483648", "Quorvel 5:3!", " x ", "||", "WW"})
        texts.emplace_back(t);
    // 95 glyphs, one for each character from 32 to 126. Fatal, since with an incomplete font the
    // loop below would only repeat the same failure.
    ASSERT_EQ(static_cast<int>(glyphs.glyphs.size()), 126 - 32 + 1) << "glyphs in the file";
    ASSERT_EQ(glyphs.points, gameFontPoints) << "the glyphs' size";
    // SDL_ttf's solid text is an 8-bit surface whose pixels are palette indexes, so the colour
    // goes into the palette and does not change the values compared.
    SDL_Color black{0, 0, 0, 0};
    for (const std::string& text : texts) {
        SCOPED_TRACE("\"" + text + "\"");
        SDL_Surface* theirs = TTF_RenderText_Solid(font, text.c_str(), black);
        ASSERT_NE(theirs, nullptr) << TTF_GetError();
        SolidText ours;
        std::string error;
        ASSERT_TRUE(layOutSolid(glyphs, text.c_str(), ours, error)) << error;
        EXPECT_EQ(difference(theirs, ours), "");
        // difference() steps through each side by its own pitch and would not notice unequal ones.
        EXPECT_EQ(ours.pitch, theirs->pitch) << "the rows' length";
        SDL_FreeSurface(theirs);
    }
}

TEST_F(Glyphs, FailAsSdlTtfFails)
{
    SDL_Color black{0, 0, 0, 0};
    EXPECT_EQ(TTF_RenderText_Solid(font, "", black), nullptr) << "SDL_ttf drew the empty text";
    // Copied at once, because the next SDL error would replace the text.
    const std::string theirs = TTF_GetError();
    SolidText ours;
    std::string error;
    EXPECT_FALSE(layOutSolid(glyphs, "", ours, error)) << "the glyphs drew the empty text";
    EXPECT_EQ(error, theirs);
    // A character beyond printable ASCII has no glyph in the file.
    EXPECT_FALSE(layOutSolid(glyphs, "1\x7f", ours, error)) << "a text with DEL drew";
    // DEL is 127, one past the file's last glyph. The "1" before it has a glyph, so one missing
    // character is enough to refuse the whole text.
    EXPECT_EQ(error, "Couldn't find glyph");
}

TEST(GlyphFile, IsReadOnlyWhole)
{
    const std::string good = "quorvel-glyphs 1\nfont points 15 ascent 12 descent -3 height 16\n"
                             "glyph 49 minx 1 maxx 3 miny 0 maxy 2 advance 4 width 2 rows 2\n"
                             "#.\n.#\n";
    GlyphFont font;
    std::string error;
    ASSERT_TRUE(readGlyphs(good, font, error)) << error;
    ASSERT_EQ(font.glyphs.size(), 1u);
    // One value for each pixel, row after row: "#." gives 1, 0 and ".#" gives 0, 1.
    EXPECT_EQ(font.glyphs[0].ink, (std::vector<uint8_t>{1, 0, 0, 1}));
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"another version", "quorvel-glyphs 2\n", "line 1: not a glyph file of version 1"},
        {"no font line", "quorvel-glyphs 1\n", "line 1: no font line"},
        {"a row short", good.substr(0, good.size() - 3),
         "line 4: glyph 49: row 1 is not 2 of '#' and '.'"},
        {"a row too wide", good.substr(0, good.size() - 1) + ".\n",
         "line 5: glyph 49: row 1 is not 2 of '#' and '.'"},
        {"a field misnamed", "quorvel-glyphs 1\nfont points 15 ascend 12 descent -3 height 16\n",
         "line 2: a font line without points, ascent, descent and height"},
        {"a glyph before the font", "quorvel-glyphs 1\nglyph 49\n",
         "line 2: \"glyph\" where a font line belongs"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(readGlyphs(c.text, font, error)) << c.what << ": read";
        EXPECT_EQ(error, c.error) << c.what;
    }
}
