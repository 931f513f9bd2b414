// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// What a generated file holds, as the game reads it, and how two such files
// differ. A newer libpng or zlib may write the same pixels in other bytes;
// that is no change to the picture. Pictures compare by their format and
// decoded pixels, sounds by their header and samples, anything else by bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// An 8-bit or 16-bit colour with alpha; 8-bit files keep values up to 255.
struct Rgba16 {
    unsigned r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba16& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba16& o) const { return !(*this == o); }
};

struct PngContent {
    int width = 0, height = 0;
    int colourType = -1; // as in the header: 0 grey, 2 RGB, 3 paletted, 4 grey+alpha, 6 RGBA
    int bitDepth = 0;
    bool hasTransparency = false; // a tRNS chunk
    std::vector<Rgba16> palette;  // PLTE entries, with their tRNS alpha (opaque where none)
    std::vector<Rgba16> pixels;   // row by row, expanded to RGBA
};

struct WavContent {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int32_t> samples; // interleaved, as signed values
};

// Reads a file; on failure `error` says why and the result is empty.
PngContent decodePng(const std::filesystem::path& path, std::string& error);
WavContent decodeWav(const std::filesystem::path& path, std::string& error);

// Where `fresh` and `committed` differ in content, one line per kind of
// difference (format, first pixel or sample, palette), each naming `name`;
// empty when the content is the same. Files that are neither PNG nor WAV
// (by their names' endings) compare byte for byte.
std::vector<std::string> contentDifferences(const std::string& name,
                                            const std::filesystem::path& fresh,
                                            const std::filesystem::path& committed);

// #rrggbbaa for 8-bit values, #rrrrggggbbbbaaaa when any exceeds 255.
std::string colourText(const Rgba16& c);
