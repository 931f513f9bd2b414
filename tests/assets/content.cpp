// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "content.h"

#include "files.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The stream state is copied into `ok` before any reading, so `ok` says whether the file opened.
// An empty file that opens gives an empty string with `ok` true, and the callers need that flag to
// tell it from a file that did not open.
std::string readBytes(const fs::path& p, bool& ok)
{
    std::ifstream in(p, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The length test comes first because the subtraction is unsigned: a name shorter than the tail
// would otherwise wrap to a huge offset. The match is case-sensitive, so "a.PNG" does not end with
// ".png".
bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// libpng reports errors by longjmp; everything the jump could skip over
// lives in this struct, outside the function that calls setjmp.
struct PngReader {
    // The members start as null so that the destructor can run after any early return in
    // decodePng, with whatever had been set up by then.
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Owns the decoded bytes that the pointers in `rows` lead into. It must not be resized once
    // `rows` is filled, or those pointers would dangle.
    std::vector<png_byte> data;
    std::vector<png_bytep> rows;
    ~PngReader()
    {
        // libpng accepts a null `png` here and does nothing, which covers the returns taken before
        // the read struct exists.
        png_destroy_read_struct(&png, &info, nullptr);
        if (file)
            std::fclose(file);
    }
};

// Expects `file`, `png` and `info` to be set and the signature already consumed. It fills `out` as
// it goes, so after a false return `out` may be half filled and the caller has to drop it.
bool readPng(PngReader& r, PngContent& out)
{
    // setjmp returns 0 on the direct call. When a later libpng call fails, control comes back here
    // with a nonzero value and the function returns false. It therefore has to stand before the
    // reading calls below.
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_init_io(r.png, r.file);
    png_read_info(r.png, r.info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0, interlace = 0;
    // The header, transparency and palette are read before png_read_update_info, which rewrites
    // `info` to describe the expanded rows. Asked later, a paletted file would no longer report
    // itself as paletted.
    png_get_IHDR(r.png, r.info, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.bitDepth = depth;
    out.colourType = type;
    out.hasTransparency = png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;

    png_colorp plte = nullptr;
    int entries = 0;
    if (png_get_PLTE(r.png, r.info, &plte, &entries) != 0) {
        png_bytep trans = nullptr;
        int transCount = 0;
        if (out.hasTransparency)
            png_get_tRNS(r.png, r.info, &trans, &transCount, nullptr);
        // A tRNS chunk may hold fewer entries than the palette, and the rest are opaque. With 3
        // colours and 1 transparency entry, entries 1 and 2 get alpha 255. Without the chunk
        // `transCount` stays 0, so the null `trans` is not read.
        for (int i = 0; i < entries; ++i)
            out.palette.push_back(
                Rgba16{plte[i].red, plte[i].green, plte[i].blue, i < transCount ? trans[i] : 255u});
    }

    // Every format expanded to RGBA of its own depth (8 or 16 bits).
    png_set_expand(r.png);
    // Grey becomes three equal channels and the next call adds opaque alpha where there is none,
    // so the loop at the end can rely on four channels for every colour type.
    png_set_gray_to_rgb(r.png);
    // Samples are not scaled between depths: opaque alpha is 65535 in a 16-bit file and 255 in the
    // others. The same picture stored at both depths therefore differs in its pixels as well as in
    // its format.
    const bool wide = depth == 16;
    png_set_add_alpha(r.png, wide ? 0xffff : 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    // This is the size after expansion, which is why it is asked for after png_read_update_info. A
    // paletted picture 5 pixels wide has rows of 20 bytes here, whatever its depth in the file.
    const size_t rowBytes = png_get_rowbytes(r.png, r.info);
    r.data.resize(rowBytes * h);
    r.rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        r.rows[y] = &r.data[y * rowBytes];
    png_read_image(r.png, r.rows.data());
    // Reads on through the chunks after the image, so a file cut off behind its last pixel fails
    // too.
    png_read_end(r.png, nullptr);

    out.pixels.resize(static_cast<size_t>(w) * h);
    const size_t step = wide ? 2 : 1;
    for (png_uint_32 y = 0; y < h; ++y)
        for (png_uint_32 x = 0; x < w; ++x) {
            // Four channels of `step` bytes each: the pixel at x = 3 starts at byte 12 of an 8-bit
            // row and at byte 24 of a 16-bit one.
            const png_byte* p = r.rows[y] + x * 4 * step;
            auto channel = [&](int c) {
                // PNG stores 16-bit samples high byte first, so the bytes 0x12 0x34 give 0x1234 on
                // any machine.
                return wide ? (p[2 * c] << 8 | p[2 * c + 1]) : static_cast<unsigned>(p[c]);
            };
            out.pixels[static_cast<size_t>(y) * w + x] =
                Rgba16{static_cast<unsigned>(channel(0)), static_cast<unsigned>(channel(1)),
                       static_cast<unsigned>(channel(2)), static_cast<unsigned>(channel(3))};
        }
    return true;
}

std::string typeText(int type)
{
    switch (type) {
    case PNG_COLOR_TYPE_GRAY:
        return "grey";
    case PNG_COLOR_TYPE_RGB:
        return "RGB";
    case PNG_COLOR_TYPE_PALETTE:
        return "paletted";
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return "grey+alpha";
    case PNG_COLOR_TYPE_RGBA:
        return "RGBA";
    default:
        return "type " + std::to_string(type);
    }
}

std::vector<std::string> pngDifferences(const std::string& name, const PngContent& f,
                                        const PngContent& c)
{
    std::vector<std::string> out;
    const std::string vs = " in the fresh file, ";
    const std::string end = " in the committed one";
    // Equal sizes also mean equally long `pixels` vectors, which the pixel loop below needs
    // because it checks its index against the fresh picture alone.
    if (f.width != c.width || f.height != c.height) {
        out.push_back(name + ": size " + std::to_string(f.width) + "x" + std::to_string(f.height) +
                      vs + std::to_string(c.width) + "x" + std::to_string(c.height) + end);
        return out; // pixels cannot be paired up
    }
    // A format difference does not end the comparison. An RGB and a paletted file with the same
    // 8-bit pixels yield this line and no pixel line.
    if (f.colourType != c.colourType || f.bitDepth != c.bitDepth)
        out.push_back(name + ": " + std::to_string(f.bitDepth) + "-bit " + typeText(f.colourType) +
                      vs + std::to_string(c.bitDepth) + "-bit " + typeText(c.colourType) + end);
    if (f.hasTransparency != c.hasTransparency)
        out.push_back(name + ": transparency chunk " + (f.hasTransparency ? "present" : "absent") +
                      vs + (c.hasTransparency ? "present" : "absent") + end);
    for (size_t i = 0; i < f.pixels.size(); ++i)
        if (f.pixels[i] != c.pixels[i]) {
            // Pixels lie row by row, so in a picture 5 wide index 13 is x = 13 % 5 = 3, y = 13 / 5
            // = 2.
            const int x = static_cast<int>(i % f.width), y = static_cast<int>(i / f.width);
            out.push_back(name + ": first differing pixel " + std::to_string(x) + "," +
                          std::to_string(y) + " is " + colourText(f.pixels[i]) + vs +
                          colourText(c.pixels[i]) + end);
            break;
        }
    if (f.palette.size() != c.palette.size())
        out.push_back(name + ": " + std::to_string(f.palette.size()) + " palette entries" + vs +
                      std::to_string(c.palette.size()) + end);
    // Compares just the entries both palettes have; a difference in length has its own line above.
    // An entry no pixel uses still counts as a difference.
    for (size_t i = 0; i < f.palette.size() && i < c.palette.size(); ++i)
        if (f.palette[i] != c.palette[i]) {
            out.push_back(name + ": palette entry " + std::to_string(i) + " is " +
                          colourText(f.palette[i]) + vs + colourText(c.palette[i]) + end);
            break;
        }
    return out;
}

std::vector<std::string> wavDifferences(const std::string& name, const WavContent& f,
                                        const WavContent& c)
{
    std::vector<std::string> out;
    auto header = [](const WavContent& w) {
        return "format " + std::to_string(w.format) + ", " + std::to_string(w.rate) + " Hz, " +
               std::to_string(w.channels) + " channel(s), " + std::to_string(w.bits) + " bits";
    };
    if (header(f) != header(c))
        out.push_back(name + ": " + header(f) + " in the fresh file, " + header(c) +
                      " in the committed one");
    // Keeps the divisions below from dividing by zero when a header states 0 channels. In a stereo
    // file index 5 is sample 5 / 2 = 2 of channel 1.
    const int channels = f.channels > 0 ? f.channels : 1;
    for (size_t i = 0; i < f.samples.size() && i < c.samples.size(); ++i)
        if (f.samples[i] != c.samples[i]) {
            out.push_back(name + ": first differing sample " + std::to_string(i / channels) +
                          " (channel " + std::to_string(i % channels) + ") is " +
                          std::to_string(f.samples[i]) + " in the fresh file, " +
                          std::to_string(c.samples[i]) + " in the committed one");
            break;
        }
    if (f.samples.size() != c.samples.size())
        out.push_back(name + ": " + std::to_string(f.samples.size()) +
                      " samples in the fresh file, " + std::to_string(c.samples.size()) +
                      " in the committed one");
    return out;
}

} // namespace

std::string colourText(const Rgba16& c)
{
    // One value above 255 switches all four channels to four digits. An opaque 16-bit colour has
    // alpha 65535, so it takes the long form even when its other channels are small.
    const bool wide = c.r > 255 || c.g > 255 || c.b > 255 || c.a > 255;
    char buf[24];
    if (wide)
        std::snprintf(buf, sizeof buf, "#%04x%04x%04x%04x", c.r, c.g, c.b, c.a);
    else
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return buf;
}

PngContent decodePng(const fs::path& path, std::string& error)
{
    PngContent out;
    PngReader r;
    r.file = std::fopen(path.c_str(), "rb");
    if (!r.file) {
        error = path.string() + ": cannot open";
        return out;
    }
    png_byte sig[8] = {};
    // These 8 bytes are now consumed from the file. png_set_sig_bytes below tells libpng so, or it
    // would look for the signature in the bytes that follow it.
    if (std::fread(sig, 1, 8, r.file) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
        error = path.string() + ": not a PNG file";
        return out;
    }
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // A failed read struct leaves `info` null as well, so the one test below covers both failures.
    r.info = r.png ? png_create_info_struct(r.png) : nullptr;
    if (!r.info) {
        error = path.string() + ": libpng could not start";
        return out;
    }
    png_set_sig_bytes(r.png, 8);
    if (!readPng(r, out)) {
        error = path.string() + ": libpng could not decode it";
        // Returns a new object, not `out`, which may already hold a size or palette from before
        // the error.
        return PngContent{};
    }
    return out;
}

WavContent decodeWav(const fs::path& path, std::string& error)
{
    WavContent w;
    bool ok = false;
    const std::string d = readBytes(path, ok);
    if (!ok) {
        error = path.string() + ": cannot open";
        return w;
    }
    // The cast through uint8_t keeps bytes from 0x80 up positive where char is signed. WAV numbers
    // are stored low byte first: 44 ac 00 00 reads as 0xac44, or 44100. None of these readers
    // checks bounds, so the callers do it first.
    auto u8 = [&](size_t at) { return static_cast<unsigned>(static_cast<uint8_t>(d[at])); };
    auto u16 = [&](size_t at) { return u8(at) | u8(at + 1) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) {
        error = path.string() + ": not a RIFF/WAVE file";
        return w;
    }
    bool haveFormat = false, haveData = false;
    // A chunk is a 4-byte id, a 4-byte length and the body. The condition guarantees that the id
    // and length can be read; fewer than 8 bytes left at the end are ignored.
    for (size_t at = 12; at + 8 <= d.size();) {
        const std::string id = d.substr(at, 4);
        const size_t len = u32(at + 4), body = at + 8;
        if (body + len > d.size()) {
            error = path.string() + ": chunk \"" + id + "\" runs past the end of the file";
            return WavContent{};
        }
        // Unknown chunks fall through both branches and are skipped. A data chunk is decoded only
        // once a format chunk has been seen, since the sample width comes from there.
        if (id == "fmt " && len >= 16) {
            w.format = static_cast<int>(u16(body));
            w.channels = static_cast<int>(u16(body + 2));
            w.rate = static_cast<int>(u32(body + 4));
            w.bits = static_cast<int>(u16(body + 14));
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            // Rounds up to whole bytes: 12 bits take 2 bytes, 16 bits also 2. A width of 0 bits
            // gives 0 bytes and is refused below, where it would otherwise keep the sample loop
            // from advancing.
            const size_t bytes = static_cast<size_t>((w.bits + 7) / 8);
            if (bytes < 1 || bytes > 4) {
                error = path.string() + ": " + std::to_string(w.bits) + "-bit samples";
                return WavContent{};
            }
            // Bytes at the end that do not fill a sample are left out: 5 bytes of 16-bit data give
            // 2 samples.
            for (size_t i = body; i + bytes <= body + len; i += bytes) {
                uint32_t v = 0;
                for (size_t b = 0; b < bytes; ++b)
                    v |= static_cast<uint32_t>(u8(i + b)) << (8 * b);
                // 64 bits leave room to subtract 2^32 from a 4-byte sample. In 16 bits, ff ff is
                // 65535 with its top bit set, and 65535 - 65536 = -1. In 8 bits, 128 becomes 0 and
                // 0 becomes -128.
                int64_t s = v;
                if (bytes == 1)
                    s -= 128; // 8-bit WAV samples are unsigned
                else if (v >> (8 * bytes - 1))
                    s -= int64_t{1} << (8 * bytes);
                w.samples.push_back(static_cast<int32_t>(s));
            }
            haveData = true;
        }
        // Chunks start at even offsets, so an odd body is followed by a pad byte that its length
        // does not count: a body of 5 bytes moves on by 6.
        at = body + len + (len & 1);
    }
    if (!haveFormat || !haveData)
        error = path.string() + ": no " + (haveFormat ? "data" : "fmt ") + " chunk";
    return w;
}

std::vector<std::string> contentDifferences(const std::string& name, const fs::path& fresh,
                                            const fs::path& committed)
{
    std::string e1, e2;
    // The ending of `name` picks the comparison, not the paths, so files under other names can be
    // compared as pictures or sounds.
    if (endsWith(name, ".png")) {
        const PngContent f = decodePng(fresh, e1), c = decodePng(committed, e2);
        // Both files have been decoded by now. If both failed, the error of the fresh one is the
        // one shown.
        if (!e1.empty() || !e2.empty())
            return {name + ": " + (e1.empty() ? e2 : e1)};
        return pngDifferences(name, f, c);
    }
    if (endsWith(name, ".wav")) {
        const WavContent f = decodeWav(fresh, e1), c = decodeWav(committed, e2);
        if (!e1.empty() || !e2.empty())
            return {name + ": " + (e1.empty() ? e2 : e1)};
        return wavDifferences(name, f, c);
    }
    bool ok1 = false, ok2 = false;
    const std::string f = readBytes(fresh, ok1), c = readBytes(committed, ok2);
    if (!ok1 || !ok2)
        return {name + ": cannot open the " + (ok1 ? "committed" : "fresh") + " file"};
    // An empty text from bytesDifference is taken to mean equal contents.
    const std::string difference = bytesDifference(f, c);
    if (difference.empty())
        return {};
    return {name + ", the fresh file against the committed one: " + difference};
}
