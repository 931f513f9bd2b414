// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The committed assets: the generator reproduces their content, and each
// holds what the game and the menu take from it, at the places they take it.
#include "art.h" // pal::menuEntry, the colour the menu draws its entries in
#include "content.h"
#include "pixelfont.h" // the generator's lettering, to find the menu's key hints
#include "files.h"
#include "mixer_settings.h"
#include "picture.h"
#include "pixels.h"

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <SDL/SDL_mixer.h>
#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The committed assets are reached through this prefix, either joined with a slash as a string or
// as an fs::path.
const std::string root = QUORVEL_SOURCE_DIR;

// Every file the generator writes, relative to its output folder.
const char* const generatedFiles[] = {
    "img/game.png",
    "img/game-sprites.png",
    "img/menu.png",
    "img/menu-opts.png",
    "img/hyperfont.ttf",
    "img/LICENSE.font",
    "img/hyperfont-15.glyphs",
    "snd/bounce.wav",
    "snd/menu-opt.wav",
    "icons/hicolor/16x16/apps/quorvel.png",
    "icons/hicolor/24x24/apps/quorvel.png",
    "icons/hicolor/32x32/apps/quorvel.png",
    "icons/hicolor/48x48/apps/quorvel.png",
    "icons/hicolor/64x64/apps/quorvel.png",
    "icons/hicolor/128x128/apps/quorvel.png",
    "icons/hicolor/192x192/apps/quorvel.png",
    "icons/hicolor/256x256/apps/quorvel.png",
    "icons/hicolor/512x512/apps/quorvel.png",
};

// A committed picture, by its path below the source folder.
Picture load(const std::string& rel)
{
    return loadPicture(root + "/" + rel);
}

// A rectangle in picture pixels. The tests treat x + w and y + h as the first column and row
// outside it.
struct Region {
    const char* name;
    int x, y, w, h;
};

} // namespace

// Runs the generator into a temporary folder and compares the result with the source folder, name
// by name from generatedFiles. A new output is compared only once it is added to that list.
TEST(Regeneration, GeneratorReproducesTheContentOfEveryCommittedFile)
{
    const fs::path out = makeTempDir();
    // The single quotes keep a path with spaces as one shell argument. Only standard output is
    // discarded, so the generator's error messages still reach the test log.
    const std::string cmd =
        std::string("'") + ASSETGEN_PATH + "' '" + out.string() + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd << " failed";
    for (const char* f : generatedFiles) {
        // A missing file ends the whole test here, while a differing one is only recorded below,
        // so a single run can report the differences of several files.
        ASSERT_TRUE(fs::exists(out / f)) << f << ": the generator did not write it";
        ASSERT_TRUE(fs::exists(fs::path(root) / f)) << f << ": not committed";
        const std::vector<std::string> diffs = contentDifferences(f, out / f, fs::path(root) / f);
        std::string lines;
        for (const std::string& d : diffs)
            lines += "\n  " + d;
        EXPECT_TRUE(diffs.empty())
            << "the generator's output differs from the committed file:" << lines
            << "\nregenerate with build/tools/assetgen/assetgen . and commit";
        // Equal content in different bytes prints a note and still passes, because a compressed
        // picture can store the same pixels in more than one way.
        if (diffs.empty() && readFile(out / f) != readFile(fs::path(root) / f))
            std::printf(
                "note: %s: the generator wrote other bytes than the committed file, with the same "
                "content (another libpng or zlib?)\n",
                f);
    }
}

TEST(Court, IsTheSizeOfTheScreen)
{
    Picture court = load("img/game.png");
    EXPECT_EQ(court.w, 320) << "the court's width";
    EXPECT_EQ(court.h, 240) << "the court's height";
}

// The court is blitted whole in every frame. As a paletted picture it loads
// as an 8-bit surface, which SDL copies to any screen through a colour table
// instead of converting every pixel's format.
TEST(Court, IsAnOpaquePalettedPictureOfAtMost256Colours)
{
    // The file is checked in two views: its own PNG fields first, then the surface SDL_image makes
    // of it, since the blit depends on the surface.
    std::string error;
    const PngContent png = decodePng(fs::path(root) / "img/game.png", error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(png.colourType, 3) << "colour type (3 is paletted)";
    EXPECT_EQ(png.bitDepth, 8) << "bits per palette index";
    EXPECT_FALSE(png.hasTransparency)
        << "a transparency chunk: SDL_image would key out a colour or expand it to RGBA";
    // No upper bound is needed here: an 8-bit index, checked above, can select at most 256
    // entries.
    EXPECT_GE(png.palette.size(), 2u) << "palette entries";

    SDL_Surface* s = IMG_Load((root + "/img/game.png").c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->format->BitsPerPixel, 8) << "bits per pixel of the loaded surface";
    EXPECT_NE(s->format->palette, nullptr) << "the loaded surface has no palette";
    // Either flag would make SDL test or blend pixels while blitting, instead of only translating
    // palette indices.
    EXPECT_EQ(s->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA), 0u) << "flags " << std::hex << s->flags;
    SDL_FreeSurface(s);
}

TEST(Court, WallsEndWhereTheBallBounces)
{
    Picture court = load("img/game.png");
    ASSERT_EQ(court.h, 240) << "the court's height";
    // Mean brightness of a row, away from the scoreboard and the centre line.
    auto rowLuma = [&](int y) {
        // Samples columns 20 to 95 and 224 to 299, 152 pixels in all, and returns their mean
        // rounded down. The skipped middle holds both score areas (112 to 127 and 193 to 208) and
        // the centre line at 159 and 160.
        int sum = 0, n = 0;
        for (int x = 20; x < 300; ++x)
            if (x < 96 || x >= 224) {
                sum += luma(court.at(x, y));
                ++n;
            }
        return sum / n;
    };
    // The ball's top edge stops at row 12 and its bottom edge at row 228.
    for (int y = 0; y <= 10; ++y)
        EXPECT_GT(rowLuma(y), 110) << "top wall row " << y;
    // Row 11 is left out of both loops, so the edge between the top wall and the court may have
    // any shade there. The bottom wall gets no such row: 228 must be dark and 229 bright.
    for (int y = 12; y <= 228; ++y)
        EXPECT_LT(rowLuma(y), 80) << "court row " << y;
    for (int y = 229; y < 240; ++y)
        EXPECT_GT(rowLuma(y), 110) << "bottom wall row " << y;
}

TEST(Court, HasACentreLine)
{
    Picture court = load("img/game.png");
    ASSERT_EQ(court.w, 320) << "the court's width";
    // Each centre column is compared with the column nine pixels further out on its own side, so
    // the court's own shade does not matter. More than 60 of the 206 rows must stand out, which
    // leaves room for a dashed line.
    int marked = 0;
    for (int y = 20; y < 226; ++y)
        if (luma(court.at(159, y)) > luma(court.at(150, y)) + 20 &&
            luma(court.at(160, y)) > luma(court.at(169, y)) + 20)
            ++marked;
    EXPECT_GT(marked, 60)
        << "rows of 20 to 225 where columns 159 and 160 are lighter than the court beside them";
}

TEST(Court, ScoreDigitsAreDrawnOnALightBoard)
{
    Picture court = load("img/game.png");
    ASSERT_EQ(court.w, 320) << "the court's width";
    // Room for two digits on each side.
    for (int y = 0; y <= 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Fatal on the first dark pixel: a wholly dark board would otherwise report all 544
            // samples (17 rows, 16 columns, two sides).
            ASSERT_GT(luma(court.at(112 + x, y)), 170)
                << 112 + x << "," << y << " is " << court.at(112 + x, y);
            ASSERT_GT(luma(court.at(208 - x, y)), 170)
                << 208 - x << "," << y << " is " << court.at(208 - x, y);
        }

    // Each digit as the score display draws it: black, the left score from
    // (112, -1), the right one ending at x 208 from row 0.
    ASSERT_EQ(TTF_Init(), 0) << "TTF_Init: " << TTF_GetError();
    TTF_Font* font = TTF_OpenFont((root + "/img/hyperfont.ttf").c_str(), gameFontPoints);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    SDL_Color black{0, 0, 0, 0};
    for (char d = '0'; d <= '9'; ++d) {
        const char text[2] = {d, '\0'};
        SDL_Surface* s = TTF_RenderText_Solid(font, text, black);
        ASSERT_NE(s, nullptr) << "rendering " << d << ": " << TTF_GetError();
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                // Solid rendering gives an 8-bit surface where index 0 is the background, so this
                // skips what the blit would not draw. The index is tested, not the colour, which
                // is why black text causes no confusion.
                if (rawPixel(s, x, y) == 0)
                    continue;
                // Maps a text pixel to the court. On the left, text row 0 falls above the screen
                // and row 1 lands on court row 0. On the right, a text 8 pixels wide puts its
                // column 0 at x 200 and its column 7 at 207.
                const int ly = y - 1, rx = 208 - s->w + x;
                if (ly >= 0) {
                    EXPECT_GT(luma(court.at(112 + x, ly)), 170)
                        << "left " << d << ": " << 112 + x << "," << ly << " is "
                        << court.at(112 + x, ly);
                }
                EXPECT_GT(luma(court.at(rx, y)), 170)
                    << "right " << d << ": " << rx << "," << y << " is " << court.at(rx, y);
            }
        SDL_FreeSurface(s);
    }
    // The font has to be closed while SDL_ttf is still initialised, so this comes before TTF_Quit.
    TTF_CloseFont(font);
    TTF_Quit();
}

TEST(Font, DrawsEveryDigitAtFifteenPoints)
{
    ASSERT_EQ(TTF_Init(), 0) << "TTF_Init: " << TTF_GetError();
    TTF_Font* font = TTF_OpenFont((root + "/img/hyperfont.ttf").c_str(), gameFontPoints);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    SDL_Color black{0, 0, 0, 0};
    for (char d = '0'; d <= '9'; ++d) {
        SCOPED_TRACE(std::string(1, d));
        const char text[2] = {d, '\0'};
        SDL_Surface* s = TTF_RenderText_Solid(font, text, black);
        ASSERT_NE(s, nullptr) << TTF_GetError();
        // Grows to enclose the digit's drawn pixels; its y1 is the last inked row itself, not the
        // one after it.
        Box ink;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (rawPixel(s, x, y) != 0)
                    ink.add(x, y);
        // Fatal, because the edges read below mean nothing for a box that never received a pixel.
        ASSERT_FALSE(ink.empty()) << "renders blank";
        // The left score loses the text's top row; the digit must not.
        EXPECT_GE(ink.y0, 1) << "the digit's top row";
        // Row 16 is the last row the score test requires to be light. The right score is drawn
        // from row 0, so lower ink would leave the checked board.
        EXPECT_LE(ink.y1, 16) << "the digit's bottom row";
        // Both rows are inclusive, so a difference of 7 means a digit at least 8 rows high.
        EXPECT_GE(ink.y1 - ink.y0, 7) << "the digit's height less one: too small to read";
        EXPECT_LE(s->w, 16) << "the rendered text's width";
        SDL_FreeSurface(s);
    }
    TTF_CloseFont(font);
    TTF_Quit();
}

TEST(Font, ShipsWithItsLicence)
{
    const std::string licence = readFile(fs::path(root) / "img/LICENSE.font");
    // Both searches are exact and case-sensitive, so a phrase broken across two lines does not
    // count as found.
    EXPECT_NE(licence.find("VileR"), std::string::npos) << "img/LICENSE.font never names VileR:\n"
                                                        << licence;
    EXPECT_NE(licence.find("Attribution-ShareAlike 4.0 International"), std::string::npos)
        << "img/LICENSE.font never names its licence:\n"
        << licence;
}

// Loads both menu pictures afresh for each test and rebuilds the rectangles of the table in
// switchOption(). The numbers here and there must change together, or the tests measure places the
// menu does not draw to.
class Menu : public ::testing::Test {
protected:
    // A fatal failure in here makes GoogleTest skip the test's body, so the tests can rely on the
    // sizes asserted below.
    void SetUp() override
    {
        bg = load("img/menu.png");
        opts = load("img/menu-opts.png");
        ASSERT_EQ(bg.w, 320) << "the menu picture's width";
        ASSERT_EQ(bg.h, 240) << "the menu picture's height";
        // The third strip runs from row 66 to the bottom; the strips are drawn
        // from x 63 and must not run off the screen.
        ASSERT_GE(opts.h, 67) << "the highlight picture's height";
        // The widest picture allowed is 256 pixels, which covers columns 63 to 318 of the 320.
        ASSERT_LT(opts.w, 320 - 63) << "the highlight picture's width";
        for (int i = 0; i < 3; ++i) {
            // The third strip takes whatever lies below row 66, so a picture 82 rows high gives it
            // 16 rows like the others. The height check above keeps it at one row or more.
            src[i] = Region{"strip", 0, 33 * i, opts.w, i < 2 ? 16 : opts.h - 66};
            dst[i] = Region{"entry", 63, 78 + 33 * i, opts.w, src[i].h};
        }
    }
    Picture bg, opts;
    // Both are indexed by menu entry: src[i] is the strip's place in opts, dst[i] the place on the
    // screen, and so in bg, that it covers.
    Region src[3], dst[3];
};

TEST_F(Menu, EntriesLieExactlyUnderTheirHighlightStrips)
{
    // Splits a 0xRRGGBB value into its channels: 0x102030 would give 0x10, 0x20 and 0x30.
    const Rgba entry{static_cast<Uint8>(pal::menuEntry >> 16),
                     static_cast<Uint8>((pal::menuEntry >> 8) & 0xff),
                     static_cast<Uint8>(pal::menuEntry & 0xff), 255};
    int inside[3] = {0, 0, 0};
    for (int y = 0; y < bg.h; ++y)
        for (int x = 0; x < bg.w; ++x) {
            // Only the exact colour counts as entry text. Using that same colour elsewhere in the
            // background would fail the assertion below, so it has to stay reserved for the
            // entries.
            if (distance(bg.at(x, y), entry) != 0)
                continue;
            // At most one rectangle can match: they start at rows 78, 111 and 144, and the first
            // two are 16 rows high.
            int which = -1;
            for (int i = 0; i < 3; ++i)
                if (x >= dst[i].x && x < dst[i].x + dst[i].w && y >= dst[i].y &&
                    y < dst[i].y + dst[i].h)
                    which = i;
            ASSERT_NE(which, -1) << "entry text outside every strip at " << x << "," << y;
            ++inside[which];
            // The highlight covers the plain entry completely.
            const Rgba hl =
                opts.at(src[which].x + x - dst[which].x, src[which].y + y - dst[which].y);
            // The strip pixel is found by its offset within the rectangle: screen (70, 115) lies 7
            // right of and 4 below entry 1's corner, so it is opts (7, 37). Any alpha below 255
            // would let the plain lettering show through.
            EXPECT_EQ(static_cast<int>(hl.a), 255)
                << "the highlight over " << x << "," << y << " is " << hl;
            EXPECT_GT(distance(hl, entry), 30) << "the highlight over " << x << "," << y << " is "
                                               << hl << ", the entry " << entry;
        }
    // Without this count, a background that lacks the entry colour would pass, since the loop
    // above would have checked nothing.
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(inside[i], 50) << "entry " << i << " has no text";
}

TEST_F(Menu, EachStripVisiblyChangesItsEntry)
{
    for (int i = 0; i < 3; ++i) {
        int changed = 0;
        for (int y = 0; y < src[i].h; ++y)
            for (int x = 0; x < src[i].w; ++x) {
                const Rgba hl = opts.at(x, src[i].y + y);
                const Rgba under = bg.at(dst[i].x + x, dst[i].y + y);
                // Fully transparent pixels leave the background as it is, so they are no change
                // whatever colour they store.
                if (hl.a > 0 && distance(hl, under) > 60)
                    ++changed;
            }
        EXPECT_GT(changed, 300) << "strip " << i;
    }
}

// Where `word`, in the generator's small lettering, shows in the colour
// `fill` with its top left in the area [x0, x1) x [y0, y1) of `bg`, glyph
// and all: {x, y}, or {-1, -1}.
std::pair<int, int> findLettering(const Picture& bg, const std::string& word, unsigned fill, int x0,
                                  int y0, int x1, int y1)
{
    // Tries positions row by row from the top, left to right, and returns the first match. Only
    // pixels set in the mask are compared, so the background around the strokes may have any
    // pattern.
    const std::vector<std::vector<bool>> mask = textMask(word);
    const int w = textWidth(word);
    const Rgba want{static_cast<Uint8>(fill >> 16), static_cast<Uint8>((fill >> 8) & 0xff),
                    static_cast<Uint8>(fill & 0xff), 255};
    // The whole word has to fit inside the area. If it is wider or taller than that, the loops do
    // not run and the result is {-1, -1}.
    for (int y = y0; y + glyphRows <= y1; ++y)
        for (int x = x0; x + w <= x1; ++x) {
            bool all = true;
            // Testing `all` in both loop conditions gives up on a position at its first wrong
            // pixel, which is what happens at nearly every position.
            for (int r = 0; r < glyphRows && all; ++r)
                for (int col = 0; col < w && all; ++col)
                    if (mask[static_cast<size_t>(r)][static_cast<size_t>(col)])
                        all = distance(bg.at(x + col, y + r), want) == 0;
            if (all)
                return {x, y};
        }
    return {-1, -1};
}

TEST_F(Menu, ShowsBothSidesKeysInItsFreeArea)
{
    // The free area: below the entries' panel (and the last strip), above
    // the bottom wall, clear of the paddles.
    const int top = 172, bottom = 229, left = 12, right = 308;
    // The last strip starts at row 144, so it may be at most 28 rows high, which limits the
    // highlight picture to 94 rows.
    ASSERT_LE(dst[2].y + dst[2].h, top) << "the last strip reaches into the hints' area";
    struct Case {
        const char* word;
        unsigned fill;
        const char* what;
    };
    // The colour is part of each search: a hint drawn in the other side's colour is reported as
    // missing.
    const Case cases[] = {
        {"LEFT PADDLE", pal::amber, "the left side's name, in its colour"},
        {"UP / DOWN", pal::amberLight, "the left side's keys"},
        {"RIGHT PADDLE", pal::cyan, "the right side's name, in its colour"},
        {"SPACE / LEFT ALT", pal::cyanLight, "the right side's keys"},
        {"RETURN", pal::menuHint, "the menu's choose key"},
        {"ESC", pal::menuHint, "the key that leaves a game"},
        {"TAB: BALL STYLE", pal::menuHint, "the ball style key"},
    };
    int leftX = -1, rightX = -1;
    for (const auto& c : cases) {
        auto [x, y] = findLettering(bg, c.word, c.fill, left, top, right, bottom);
        EXPECT_NE(x, -1) << c.what << ", \"" << c.word << "\", is nowhere in the area (" << left
                         << "," << top << ")-(" << right << "," << bottom << ") of img/menu.png";
        // Converted to std::string because comparing two character pointers would compare
        // addresses. The spelling must match the table above, or leftX stays -1 and the side check
        // below is skipped.
        if (std::string(c.word) == "UP / DOWN")
            leftX = x;
        if (std::string(c.word) == "SPACE / LEFT ALT")
            rightX = x;
    }
    // Each side's keys on its own side of the screen.
    if (leftX != -1) {
        // The sum is the first column after the word. The check is skipped for a word that was not
        // found, which has already been reported.
        EXPECT_LT(leftX + textWidth("UP / DOWN"), 160) << "the left side's keys at x " << leftX;
    }
    if (rightX != -1) {
        EXPECT_GE(rightX, 160) << "the right side's keys at x " << rightX;
    }
}

struct WavInfo {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples; // the first channel
};

// Returns the format fields and the first channel's samples. On a decoding error it records a
// failure and returns zeros and no samples; ADD_FAILURE is used because the ASSERT macros cannot
// be used in a function that returns a value.
WavInfo readWav(const std::string& rel)
{
    std::string error;
    const WavContent content = decodeWav(fs::path(root) / rel, error);
    WavInfo w;
    if (!error.empty()) {
        ADD_FAILURE() << error;
        return w;
    }
    w.format = content.format;
    w.channels = content.channels;
    w.rate = content.rate;
    w.bits = content.bits;
    // Samples are interleaved by channel, so stereo takes indices 0, 2, 4 and so on. The channel
    // test also keeps the step from being 0, which would never end the loop. At other bit depths
    // the list stays empty and the caller's assertion stops there.
    if (w.bits == 16 && w.channels > 0)
        for (size_t i = 0; i < content.samples.size(); i += static_cast<size_t>(w.channels))
            w.samples.push_back(static_cast<int16_t>(content.samples[i]));
    return w;
}

TEST(Sounds, AreShortCleanEffectsAt44kHz16Bit)
{
    for (const char* f : {"snd/bounce.wav", "snd/menu-opt.wav"}) {
        SCOPED_TRACE(f);
        WavInfo w = readWav(f);
        EXPECT_EQ(w.format, 1) << "PCM";
        EXPECT_EQ(w.rate, 44100) << "samples a second";
        EXPECT_EQ(w.bits, 16) << "bits a sample";
        EXPECT_TRUE(w.channels == 1 || w.channels == 2) << w.channels << " channels";
        ASSERT_FALSE(w.samples.empty()) << "no samples";
        // One channel's sample count over the rate gives the duration. The limits below therefore
        // allow 883 to 11024 samples.
        const double seconds = static_cast<double>(w.samples.size()) / 44100;
        EXPECT_GT(seconds, 0.02) << "the length in seconds";
        EXPECT_LT(seconds, 0.25) << "the length in seconds";
        int peak = 0;
        // The magnitude is taken as an int because that of -32768 does not fit in 16 bits.
        for (int16_t s : w.samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << "too quiet";
        EXPECT_LT(peak, 32000) << "clipped";
        // Starting and ending near zero: no click.
        EXPECT_LT(std::abs(static_cast<int>(w.samples.front())), 1000) << "the first sample";
        EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), 1000) << "the last sample";
    }
}

TEST(Sounds, LoadIntoTheMixer)
{
    // Selects a driver that needs no sound hardware. The final 0 keeps a driver already set in the
    // environment, and the call has to come before SDL_Init, which reads the variable.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // The game's own mixer settings.
    ASSERT_EQ(Mix_OpenAudio(gameMixer.frequency, gameMixer.format, gameMixer.outputs,
                            gameMixer.chunkFrames),
              0)
        << Mix_GetError();
    for (const char* f : {"snd/bounce.wav", "snd/menu-opt.wav"}) {
        // The final 1 makes the mixer close the file source itself, so only the chunk is left to
        // free.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile((root + "/" + f).c_str(), "rb"), 1);
        EXPECT_NE(chunk, nullptr) << f << ": " << Mix_GetError();
        // The check above does not stop the test, so a null chunk must be kept away from the
        // accesses here.
        if (chunk) {
            EXPECT_GT(chunk->alen, 0u) << f;
            Mix_FreeChunk(chunk);
        }
    }
    // The chunks are already freed at this point; the mixer closes before SDL shuts down the audio
    // it runs on.
    Mix_CloseAudio();
    SDL_Quit();
}

TEST(Icons, AreRoundedSquaresOfTheirSize)
{
    // These sizes repeat the icon entries of generatedFiles; a new size has to be added in both
    // places.
    for (int size : {16, 24, 32, 48, 64, 128, 192, 256, 512}) {
        SCOPED_TRACE(size);
        const std::string rel = "icons/hicolor/" + std::to_string(size) + "x" +
                                std::to_string(size) + "/apps/quorvel.png";
        Picture icon = load(rel);
        ASSERT_EQ(icon.w, size) << rel << ": its width";
        ASSERT_EQ(icon.h, size) << rel << ": its height";
        // Samples single pixels only: two opposite corners must be fully transparent and the
        // centre fully opaque, at (8, 8) for the 16-pixel icon.
        EXPECT_EQ(alphaDifference(icon, sdlRect(0, 0, 1, 1), 0), "") << "the top left corner";
        EXPECT_EQ(alphaDifference(icon, sdlRect(size - 1, size - 1, 1, 1), 0), "")
            << "the bottom right corner";
        EXPECT_EQ(alphaDifference(icon, sdlRect(size / 2, size / 2, 1, 1), 255), "")
            << "the middle";
    }
}
