// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The content comparison that the regeneration test relies on, on small
// pictures and sounds made for the purpose: other bytes with the same
// content pass, and every change of content is named with its place and
// both values.
#include "canvas.h"
#include "content.h"
#include "files.h"
#include "synth.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Root of the source tree, set at compile time. The tests read the committed pictures from here
// and write their own files to a temporary directory.
const std::string root = QUORVEL_SOURCE_DIR;

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// can be read back on the next line.
void writeBytes(const fs::path& p, const std::string& data)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc) << data;
}

// Turns the reported lines into one indented block for a failure message, starting on a new line
// of its own.
std::string joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += "\n  " + l;
    return s.empty() ? " (none)" : s;
}

// Reads a PNG chunk length or other number stored high byte first: 00 00 01 02 gives 258. Each
// byte goes through uint8_t so that a negative char does not spread its sign into the higher bits.
uint32_t be32(const std::string& d, size_t at)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 8 |
           static_cast<uint8_t>(d[at + 3]);
}

// The inverse of be32, appending the high byte first: 258 is written as 00 00 01 02.
void putBe32(std::string& d, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        d.push_back(static_cast<char>((v >> s) & 0xff));
}

// The same PNG with its image data deflated again at `level` and written as
// one IDAT chunk: the pixels are untouched, the bytes are not. This is what
// another zlib or libpng does to a file.
std::string recompressed(const std::string& png, int level)
{
    std::string idat, before, after;
    // Starts behind the 8-byte signature. A chunk takes 12 bytes besides its data: 4 for the
    // length, 4 for the type and 4 for the checksum.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t len = be32(png, at);
        const std::string type = png.substr(at + 4, 4);
        const std::string whole = png.substr(at, 12 + len);
        // Just the data is collected, without lengths and checksums, because the IDAT chunks of a
        // PNG together carry one zlib stream that may be split at any byte.
        if (type == "IDAT")
            idat += png.substr(at + 8, len);
        else
            (idat.empty() ? before : after) += whole;
        at += 12 + len;
    }
    std::string raw;
    // Zero-filling leaves the allocator fields null, which makes zlib use its own allocation, and
    // `next_in` null, which inflateInit accepts.
    z_stream in{};
    inflateInit(&in);
    in.next_in = reinterpret_cast<Bytef*>(idat.data());
    in.avail_in = static_cast<uInt>(idat.size());
    char buf[65536];
    int rc = Z_OK;
    // inflate returns Z_OK as long as it makes progress. The complete stream ends the loop with
    // Z_STREAM_END; damaged or cut-off data ends it with an error code, which the expectation
    // below reports.
    while (rc == Z_OK) {
        in.next_out = reinterpret_cast<Bytef*>(buf);
        in.avail_out = sizeof buf;
        rc = inflate(&in, Z_NO_FLUSH);
        // `avail_out` is the space left over, so the difference is what this round produced. The
        // last round seldom fills the buffer.
        raw.append(buf, sizeof buf - in.avail_out);
    }
    inflateEnd(&in);
    EXPECT_EQ(rc, Z_STREAM_END) << "the fixture's image data does not inflate";

    // `size` goes in as the room available and comes out as the length used. compressBound gives
    // the worst case, so the output fits, and the resize below cuts off the unused rest.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), level);
    packed.resize(size);

    // The type is joined to the data because a PNG checksum covers both. The length written in
    // front counts the data alone and is not part of the checksum.
    std::string chunk = "IDAT" + packed;
    std::string out = png.substr(0, 8) + before;
    putBe32(out, static_cast<uint32_t>(packed.size()));
    out += chunk;
    putBe32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()),
                                             static_cast<uInt>(chunk.size()))));
    return out + after;
}

// 5 x 4, three colours; the pixel at (3, 2) is one of the two that change.
const unsigned fixtureColours[3] = {0x204060, 0xe0c080, 0x33c8f5};

// Gives an index into `fixtureColours`. Row 0 runs 0, 1, 2, 0, 1, so colour 2 first appears at (2,
// 0), the pixel named when that colour is changed throughout the picture.
int fixtureColour(int x, int y)
{
    return (x + 2 * y) % 3; // (3, 2) has colour 1; colours first appear in the order 0, 1, 2
}

// With `translucent`, the first column is half transparent.
Canvas fixturePicture(bool translucent)
{
    Canvas c(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            c.at(x, y) =
                rgb(fixtureColours[fixtureColour(x, y)], translucent && x == 0 ? 0.5 : 1.0);
    return c;
}

// GoogleTest builds a new fixture object for each test, so makeTempDir runs anew for each one.
class ContentComparison : public ::testing::Test {
protected:
    fs::path dir = makeTempDir();
};

} // namespace

TEST_F(ContentComparison, OtherBytesWithTheSameContentAreNoDifference)
{
    // The committed pictures in each of their formats, deflated another way.
    for (const char* rel :
         {"img/game.png", "img/game-sprites.png", "img/menu.png", "img/menu-opts.png"}) {
        SCOPED_TRACE(rel);
        const std::string committed = readFile(fs::path(root) / rel);
        const std::string other = recompressed(committed, 1);
        // Without this check the test could pass on two identical files and show nothing about
        // other bytes with equal pixels.
        ASSERT_NE(other, committed) << "the fixture did not change the bytes";
        writeBytes(dir / "other.png", other);
        const auto diffs = contentDifferences(rel, dir / "other.png", fs::path(root) / rel);
        EXPECT_TRUE(diffs.empty()) << "same pixels reported as different:" << joined(diffs);
    }
}

TEST_F(ContentComparison, AOnePixelChangeNamesTheFileThePixelAndBothColours)
{
    // The paletted case swaps in a colour the picture already uses, so the palette stays the same
    // and the pixel is the one difference. The RGB case moves blue by a single step, and the alpha
    // case keeps the colour: 0.8 of 255 is 204, or cc.
    struct Case {
        const char* format;
        bool paletted, alpha;
        Color changeTo; // the new colour of (3, 2), already in the picture
        const char* line;
    } cases[] = {
        {"paletted", true, false, rgb(fixtureColours[0]),
         "x.png: first differing pixel 3,2 is #204060ff in the fresh file, #e0c080ff in the "
         "committed one"},
        {"RGB", false, false, rgb(0x204061),
         "x.png: first differing pixel 3,2 is #204061ff in the fresh file, #e0c080ff in the "
         "committed one"},
        {"RGBA, alpha only", false, true, rgb(fixtureColours[1], 0.8),
         "x.png: first differing pixel 3,2 is #e0c080cc in the fresh file, #e0c080ff in the "
         "committed one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // `before` has a half-transparent first column in the alpha case, while (3, 2) is opaque
        // in all cases, hence the ff at the end of each committed colour.
        const Canvas before = fixturePicture(c.alpha);
        Canvas after = before;
        after.at(3, 2) = c.changeTo;
        auto write = [&](const Canvas& pic, const fs::path& p) {
            return c.paletted ? writePalettedPng(pic, p.string())
                              : writePng(pic, p.string(), c.alpha);
        };
        ASSERT_TRUE(write(before, dir / "committed.png"))
            << "the writer failed on " << dir / "committed.png";
        ASSERT_TRUE(write(after, dir / "fresh.png"))
            << "the writer failed on " << dir / "fresh.png";
        const auto diffs = contentDifferences("x.png", dir / "fresh.png", dir / "committed.png");
        // Stops the test here unless there is exactly one line, since the next check indexes
        // `diffs[0]`.
        ASSERT_EQ(diffs.size(), 1u) << "expected only the pixel:" << joined(diffs);
        EXPECT_EQ(diffs[0], c.line) << "what the comparison says of the changed pixel";
    }
}

TEST_F(ContentComparison, FormatSizeAndPaletteDifferencesAreNamed)
{
    // One opaque picture is stored in three formats, so the pixels agree and the expected lines
    // for the RGB and RGBA files speak of format and palette alone.
    const Canvas pic = fixturePicture(false);
    ASSERT_TRUE(writePalettedPng(pic, (dir / "paletted.png").string()))
        << "the paletted writer failed";
    ASSERT_TRUE(writePng(pic, (dir / "rgb.png").string(), false)) << "the RGB writer failed";
    ASSERT_TRUE(writePng(pic, (dir / "rgba.png").string(), true)) << "the RGBA writer failed";
    Canvas recoloured = pic; // one palette colour changed everywhere it is used
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x)
            if (fixtureColour(x, y) == 2)
                recoloured.at(x, y) = rgb(0x33c8f6);
    ASSERT_TRUE(writePalettedPng(recoloured, (dir / "recoloured.png").string()))
        << "the paletted writer failed on the recoloured picture";
    // The top three of the four rows, unchanged. The comparison returns after a size difference,
    // so one line is expected although the pixel count differs too.
    ASSERT_TRUE(writePalettedPng(pic.crop(0, 0, 5, 3), (dir / "smaller.png").string()))
        << "the paletted writer failed on the cropped picture";

    // The lines must match in number, text and order: format, then pixel, then palette. A file
    // without a palette against one of 3 entries gets the count line but no entry line, as there
    // is no common entry to compare.
    struct Case {
        const char* fresh;
        std::vector<std::string> lines;
    } cases[] = {
        {"rgb.png",
         {"x.png: 8-bit RGB in the fresh file, 8-bit paletted in the committed one",
          "x.png: 0 palette entries in the fresh file, 3 in the committed one"}},
        {"rgba.png",
         {"x.png: 8-bit RGBA in the fresh file, 8-bit paletted in the committed one",
          "x.png: 0 palette entries in the fresh file, 3 in the committed one"}},
        {"recoloured.png",
         {"x.png: first differing pixel 2,0 is #33c8f6ff in the fresh file, #33c8f5ff in the "
          "committed one",
          "x.png: palette entry 2 is #33c8f6ff in the fresh file, #33c8f5ff in the committed one"}},
        {"smaller.png", {"x.png: size 5x3 in the fresh file, 5x4 in the committed one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fresh);
        EXPECT_EQ(contentDifferences("x.png", dir / c.fresh, dir / "paletted.png"), c.lines)
            << "reported:"
            << joined(contentDifferences("x.png", dir / c.fresh, dir / "paletted.png"));
    }
}

TEST_F(ContentComparison, AOneSampleChangeNamesTheFileTheSampleAndBothValues)
{
    std::vector<int16_t> samples;
    // The values run from -9000 to 9900, within 16 bits. Sample 17 is 17 * 300 - 9000 = -3900, the
    // committed value in the expected line.
    for (int i = 0; i < 64; ++i)
        samples.push_back(static_cast<int16_t>(i * 300 - 9000));
    ASSERT_TRUE(writeWav(samples, (dir / "committed.wav").string())) << "the WAV writer failed";
    std::vector<int16_t> changed = samples;
    // -1 is stored as ff ff, so the expected line also checks that the decoder restores the sign.
    changed[17] = -1;
    ASSERT_TRUE(writeWav(changed, (dir / "fresh.wav").string())) << "the WAV writer failed";
    // Drops the last sample. The 63 that remain are equal, so the count is the one thing reported.
    std::vector<int16_t> shorter(samples.begin(), samples.end() - 1);
    ASSERT_TRUE(writeWav(shorter, (dir / "shorter.wav").string())) << "the WAV writer failed";
    // The same samples said to be at 22050 Hz: only the header changes.
    std::string slow = readFile(dir / "committed.wav");
    // The rate lies at 24 when the format chunk comes first: 12 bytes of RIFF header, 8 of chunk
    // header and 4 into the body. The explicit length 4 is needed because the literal contains
    // zero bytes, which would otherwise end the string.
    ASSERT_EQ(slow.substr(24, 4), std::string("\x44\xac\x00\x00", 4))
        << "44100 Hz where the fixture expects it";
    // 22050 is 0x5622, stored low byte first. The bytes-per-second field keeps its old value,
    // which does not matter here because decodeWav does not read it.
    slow.replace(24, 4, std::string("\x22\x56\x00\x00", 4));
    writeBytes(dir / "slow.wav", slow);

    struct Case {
        const char* fresh;
        std::vector<std::string> lines;
    } cases[] = {
        {"fresh.wav",
         {"s.wav: first differing sample 17 (channel 0) is -1 in the fresh file, -3900 in the "
          "committed one"}},
        {"shorter.wav", {"s.wav: 63 samples in the fresh file, 64 in the committed one"}},
        {"slow.wav",
         {"s.wav: format 1, 22050 Hz, 1 channel(s), 16 bits in the fresh file, format 1, 44100 Hz, "
          "1 channel(s), 16 bits in the committed one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fresh);
        const auto diffs = contentDifferences("s.wav", dir / c.fresh, dir / "committed.wav");
        EXPECT_EQ(diffs, c.lines) << "reported:" << joined(diffs);
    }
    EXPECT_TRUE(contentDifferences("s.wav", dir / "committed.wav", dir / "committed.wav").empty())
        << "a file differs from itself";
}

TEST_F(ContentComparison, OtherFilesCompareByteForByte)
{
    writeBytes(dir / "a.txt", "same text\n");
    writeBytes(dir / "b.txt", "same text\n");
    // Differs from a.txt in one letter: counted from 0, byte 7 is s (0x73) here and x (0x78)
    // there. The line break makes it 10 bytes.
    writeBytes(dir / "c.txt", "same test\n");
    EXPECT_TRUE(contentDifferences("t.txt", dir / "a.txt", dir / "b.txt").empty())
        << "equal files differ";
    EXPECT_EQ(contentDifferences("t.txt", dir / "c.txt", dir / "a.txt"),
              std::vector<std::string>{
                  "t.txt, the fresh file against the committed one: first difference "
                  "at byte 7: 0x73 against 0x78; 10 bytes against 10"})
        << "what the comparison says of \"same test\" against \"same text\"";
}

// The court's writer keeps every colour exact, so a picture it cannot store
// must fail rather than come out with wrapped palette indices or lost alpha.
TEST_F(ContentComparison, ThePalettedWriterRefusesWhatItCannotStoreExactly)
{
    // One more colour than a one-byte palette index can tell apart. Red holds x / 2 and blue x %
    // 2, so no two are alike: x = 5 gives 0x020001 and x = 256 gives 0x800000.
    Canvas many(257, 1);
    for (int x = 0; x < 257; ++x)
        many.at(x, 0) =
            rgb(0x010000u * static_cast<unsigned>(x / 2) + static_cast<unsigned>(x % 2));
    // The first 256 of these colours fill a palette exactly, so the two pictures test both sides
    // of the limit.
    Canvas full = many.crop(0, 0, 256, 1);
    Canvas translucent = fixturePicture(true);
    EXPECT_TRUE(writePalettedPng(full, (dir / "full.png").string())) << "256 colours refused";
    EXPECT_FALSE(writePalettedPng(many, (dir / "many.png").string())) << "257 colours accepted";
    EXPECT_FALSE(writePalettedPng(translucent, (dir / "translucent.png").string()))
        << "a translucent picture accepted";

    std::string error;
    const PngContent png = decodePng(dir / "full.png", error);
    ASSERT_TRUE(error.empty()) << error;
    // Must hold before the loop below, which indexes `pixels` up to 255.
    ASSERT_EQ(png.pixels.size(), 256u) << "pixels read back";
    EXPECT_EQ(png.palette.size(), 256u) << "palette entries";
    for (int x = 0; x < 256; ++x) {
        // Rebuilds the colour from x by the rule used for drawing: x = 5 must read back as red 2,
        // blue 1. Checking each pixel would show an index that wrapped, even though the palette
        // itself has the right size.
        const Rgba16 want{static_cast<unsigned>(x / 2), 0, static_cast<unsigned>(x % 2), 255};
        ASSERT_EQ(png.pixels[x], want)
            << "pixel " << x << " is " << colourText(png.pixels[x]) << ", not " << colourText(want);
    }
}
