// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "fixtures.h"

#include <png.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// The tag of each picture, in the high half of blue.
struct Tag {
    char from;
    Uint8 tag;
};
// Each tag is a single different bit in the high half of blue, leaving the low half free for x /
// 256. As no tag is 0, a tagged pixel is never pure black, which codedPixel reads as ink.
const Tag tags[] = {{'s', 0x80}, {'c', 0x40}, {'m', 0x20}, {'o', 0x10}};

// Red and green hold one byte each, so y repeats after 255, and x must stay below 4096 or its high
// bits run into the tag. For the sheet's pixel (300, 20), 300 is 0x12c: red is 0x2c, green is 20
// and blue is 0x80 | 1 = 0x81.
Rgb codedColour(int x, int y, Uint8 tag)
{
    return {static_cast<Uint8>(x & 0xff), static_cast<Uint8>(y),
            static_cast<Uint8>(tag | (x >> 8))};
}

std::string writeFile(const std::string& path, const std::vector<Uint8>& bytes)
{
    // With an error_code the call reports instead of throwing; a folder that could not be made
    // then shows when the file does not open.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a write that fails only at the end is also seen
    // by the test of the stream below.
    out.close();
    return out ? "" : "cannot write " + path + ": " + std::strerror(errno);
}

// Appends the low byte first whatever the host's byte order, as both BMP and WAV store their
// numbers.
void put16(std::vector<Uint8>& b, unsigned v)
{
    b.push_back(static_cast<Uint8>(v & 0xff));
    b.push_back(static_cast<Uint8>((v >> 8) & 0xff));
}

// The low half goes first: 0x00ff0000 becomes the bytes 00 00 ff 00.
void put32(std::vector<Uint8>& b, unsigned v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

void putText(std::vector<Uint8>& b, const char* text)
{
    for (; *text != '\0'; ++text)
        b.push_back(static_cast<Uint8>(*text));
}

} // namespace

std::ostream& operator<<(std::ostream& out, const Px& p)
{
    return out << p.from << "(" << p.x << "," << p.y << ")";
}

Px sheet(int x, int y)
{
    return {'s', x, y};
}

Px court(int x, int y)
{
    return {'c', x, y};
}

Px menuBackground(int x, int y)
{
    return {'m', x, y};
}

Px menuStrips(int x, int y)
{
    return {'o', x, y};
}

Px ink()
{
    return {'k', 0, 0};
}

Rgb colourOf(const Px& p)
{
    for (const Tag& t : tags)
        if (t.from == p.from)
            return codedColour(p.x, p.y, t.tag);
    // Ink has no entry in the tags, so 'k' ends here, as does any other letter without a tag.
    return {0, 0, 0};
}

// Undoes codedColour: (0x2c, 20, 0x81) gives s(300,20). The colours must reach the surface
// unchanged, since a format that drops low bits would name another pixel.
Px codedPixel(SDL_Surface* s, int x, int y)
{
    Rgb c = pixelAt(s, x, y);
    if (c == Rgb{0, 0, 0})
        return ink();
    // The whole high half has to match, so a blue with two tag bits set, or none, belongs to no
    // picture and comes out as '?'.
    for (const Tag& t : tags)
        if ((c.b & 0xf0) == t.tag)
            return {t.from, c.r | ((c.b & 0x0f) << 8), c.g};
    return {'?', c.r, c.g};
}

std::function<Rgb(int, int)> coded(Px (*picture)(int, int))
{
    // The function pointer is captured by value, so the result can be kept after this call
    // returns.
    return [picture](int x, int y) { return colourOf(picture(x, y)); };
}

std::string writePng(const std::string& path, int w, int h,
                     const std::function<Rgb(int, int)>& pixel)
{
    std::vector<Uint8> rgb;
    rgb.reserve(static_cast<size_t>(w * h * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb c = pixel(x, y);
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    png_image image;
    // libpng needs the structure cleared, its opaque pointer null above all, and the version set
    // before the write.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    // The zeros ask for no conversion to 8 bits and for rows packed without gaps, which is how the
    // loop above filled rgb.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr))
        return "cannot write " + path + ": " + image.message;
    return "";
}

// A 32-bit BMP (SDL_SaveBMP would write 24 bits), its masks given and none
// for alpha: SDL_image loads it as a 32-bit surface in the format of a
// 32-bit screen, with no alpha channel.
std::string writeScreenBmp(const std::string& path, int w, int h,
                           const std::function<Rgb(int, int)>& pixel)
{
    // At four bytes a pixel each row is already a multiple of four, so the padding BMP asks of
    // rows is never needed.
    const unsigned pixelBytes = 4u * static_cast<unsigned>(w * h);
    std::vector<Uint8> b = {'B', 'M'};
    put32(b, 70 + pixelBytes); // file size
    put32(b, 0);
    // The pixels follow 14 bytes of file header, 40 of information header and 16 of masks. At 320
    // x 240 that makes 70 + 307200 = 307270 bytes in all.
    put32(b, 70); // where the pixels start
    put32(b, 40); // the size of the information header
    put32(b, static_cast<unsigned>(w));
    put32(b, static_cast<unsigned>(h)); // rows from the bottom up
    put16(b, 1);                        // planes
    put16(b, 32);                       // bits a pixel
    put32(b, 3);                        // bit fields: the masks follow the header
    put32(b, pixelBytes);
    put32(b, 2835); // 72 dpi
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0x00ff0000); // red
    put32(b, 0x0000ff00); // green
    put32(b, 0x000000ff); // blue
    put32(b, 0);          // alpha: none (SDL_image reads this mask too)
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            Rgb c = pixel(x, y);
            // Read as a little-endian number, these four bytes put blue lowest and red in bits 16
            // to 23, matching the masks above.
            b.insert(b.end(), {c.b, c.g, c.r, 0});
        }
    return writeFile(path, b);
}

Sint16 squareWave(int frame)
{
    // Frames 0 to 49 give -2048 and 50 to 99 give 2048, so the wave repeats every 100 frames, 441
    // times a second.
    return (frame / 50) % 2 ? 0x0800 : -0x0800;
}

Sint16 silence(int)
{
    return 0;
}

Sint16 tone440(int frame)
{
    return static_cast<Sint16>(8000.0 * std::sin(2.0 * M_PI * 440.0 * frame / wavRate));
}

std::vector<Uint8> wavBytes(int ms, const Waveform& wave, int channels)
{
    const unsigned frames = static_cast<unsigned>(wavFrames(ms));
    const unsigned frameBytes = 2u * static_cast<unsigned>(channels);
    std::vector<Uint8> b;
    putText(b, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36. For 20 ms on one channel, 882 frames take 1764 bytes,
    // and the field holds 1800.
    put32(b, 36 + frames * frameBytes);
    putText(b, "WAVEfmt ");
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, static_cast<unsigned>(channels));
    put32(b, wavRate);
    put32(b, wavRate * frameBytes); // bytes a second
    put16(b, frameBytes);
    put16(b, 16); // bits a sample
    putText(b, "data");
    put32(b, frames * frameBytes);
    for (unsigned i = 0; i < frames; ++i) {
        // Going through Uint16 keeps the two's complement bits of a negative sample: -0x0800
        // becomes 0xf800, stored as 00 f8.
        const unsigned v = static_cast<Uint16>(wave(static_cast<int>(i)));
        for (int c = 0; c < channels; ++c)
            put16(b, v);
    }
    return b;
}

std::string writeWav(const std::string& path, int ms, const Waveform& wave, int channels)
{
    return writeFile(path, wavBytes(ms, wave, channels));
}

Mix_Chunk* loadWav(int ms, const Waveform& wave, int channels)
{
    std::vector<Uint8> bytes = wavBytes(ms, wave, channels);
    // The final 1 has the loader close the memory stream. The chunk holds its own samples, so
    // bytes may be freed on return.
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
}

void writeFixture(const std::string& dir, const std::string& which)
{
    std::string failed;
    if (which == "game")
        failed = writeScreenBmp(dir + "/img/game.png", 320, 240, coded(court));
    else if (which == "sprites")
        failed = writeScreenBmp(dir + "/img/game-sprites.png", 400, 160, coded(sheet));
    else if (which == "bounce")
        failed = writeWav(dir + "/snd/bounce.wav", 20, squareWave);
    else
        failed = "no fixture named " + which;
    // An unknown name and a failed write end alike: the test process aborts rather than run on
    // without its fixture.
    if (!failed.empty()) {
        std::fprintf(stderr, "writeFixture: %s\n", failed.c_str());
        std::abort();
    }
}

void writeGameFixtures(const std::string& dir)
{
    for (const char* which : {"game", "sprites", "bounce"})
        writeFixture(dir, which);
}

Mix_Chunk* loadTone(int ms)
{
    return loadWav(ms, squareWave);
}

void writeMenuFixtures(const std::string& dir, const std::string& leaveOut)
{
    std::string failed;
    // leaveOut is compared exactly with the path below dir; the default "" matches none, so all
    // three files are written.
    if (leaveOut != "img/menu.png")
        failed += writePng(dir + "/img/menu.png", 320, 240, coded(menuBackground));
    if (leaveOut != "img/menu-opts.png")
        failed += writePng(dir + "/img/menu-opts.png", menuStripsW, menuStripsH, coded(menuStrips));
    if (leaveOut != "snd/menu-opt.wav")
        failed += writeWav(dir + "/snd/menu-opt.wav", 200, silence, 2);
    // The folders are made even when a file is left out. Without this, leaving out the sound would
    // leave no snd folder, as only its writer makes one.
    std::error_code error;
    std::filesystem::create_directories(dir + "/img", error);
    std::filesystem::create_directories(dir + "/snd", error);
    if (!failed.empty()) {
        std::fprintf(stderr, "writeMenuFixtures: %s\n", failed.c_str());
        std::abort();
    }
}
