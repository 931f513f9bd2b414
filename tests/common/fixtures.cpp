// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

const Uint8 sheetTag = 0x80;
const Uint8 courtTag = 0x40;

void writeFile(const std::string& path, const std::vector<Uint8>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Rgb coded(int x, int y, Uint8 tag)
{
    return {static_cast<Uint8>(x & 0xff), static_cast<Uint8>(y), static_cast<Uint8>(tag | (x >> 8))};
}

void put16(std::vector<Uint8>& b, unsigned v)
{
    b.push_back(static_cast<Uint8>(v & 0xff));
    b.push_back(static_cast<Uint8>((v >> 8) & 0xff));
}

void put32(std::vector<Uint8>& b, unsigned v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// A 16-bit mono WAV at 44.1 kHz of about ms milliseconds: a soft square wave.
std::vector<Uint8> wav(int ms)
{
    unsigned frames = 44100u * static_cast<unsigned>(ms) / 1000u;
    std::vector<Uint8> b;
    for (char c : std::string("RIFF"))
        b.push_back(static_cast<Uint8>(c));
    put32(b, 36 + frames * 2);
    for (char c : std::string("WAVEfmt "))
        b.push_back(static_cast<Uint8>(c));
    put32(b, 16);
    put16(b, 1);          // PCM
    put16(b, 1);          // mono
    put32(b, 44100);      // frames a second
    put32(b, 44100 * 2);  // bytes a second
    put16(b, 2);          // bytes a frame
    put16(b, 16);         // bits a sample
    for (char c : std::string("data"))
        b.push_back(static_cast<Uint8>(c));
    put32(b, frames * 2);
    for (unsigned i = 0; i < frames; ++i)
        put16(b, (i / 50) % 2 ? 0x0800u : 0xf800u);
    return b;
}

// A 32-bit BMP (SDL_SaveBMP would write 24 bits) of w x h coloured by the
// coordinates, its masks given and none for alpha: SDL_image loads it as a
// 32-bit surface in the format of a 32-bit screen, with no alpha channel.
void writeCodedPicture(const std::string& path, int w, int h, Uint8 tag)
{
    const unsigned pixelBytes = 4u * static_cast<unsigned>(w * h);
    std::vector<Uint8> b = {'B', 'M'};
    put32(b, 70 + pixelBytes); // file size
    put32(b, 0);
    put32(b, 70);              // where the pixels start
    put32(b, 40);              // the size of the information header
    put32(b, static_cast<unsigned>(w));
    put32(b, static_cast<unsigned>(h)); // rows from the bottom up
    put16(b, 1);               // planes
    put16(b, 32);              // bits a pixel
    put32(b, 3);               // bit fields: the masks follow the header
    put32(b, pixelBytes);
    put32(b, 2835);            // 72 dpi
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0x00ff0000);      // red
    put32(b, 0x0000ff00);      // green
    put32(b, 0x000000ff);      // blue
    put32(b, 0);               // alpha: none (SDL_image reads this mask too)
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            Rgb c = coded(x, y, tag);
            b.insert(b.end(), {c.b, c.g, c.r, 0});
        }
    writeFile(path, b);
}

} // namespace

void writeFixture(const std::string& dir, const std::string& which)
{
    if (which == "game")
        writeCodedPicture(dir + "/img/game.png", 320, 240, courtTag);
    else if (which == "sprites")
        writeCodedPicture(dir + "/img/game-sprites.png", 400, 160, sheetTag);
    else if (which == "bounce")
        writeFile(dir + "/snd/bounce.wav", wav(20));
    else
        std::abort();
}

void writeGameFixtures(const std::string& dir)
{
    for (const char* which : {"game", "sprites", "bounce"})
        writeFixture(dir, which);
}

Mix_Chunk* loadTone(int ms)
{
    std::vector<Uint8> bytes = wav(ms);
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
}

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

Px ink()
{
    return {'k', 0, 0};
}

Rgb colourOf(const Px& p)
{
    switch (p.from) {
    case 's':
        return coded(p.x, p.y, sheetTag);
    case 'c':
        return coded(p.x, p.y, courtTag);
    default:
        return {0, 0, 0};
    }
}

Px codedPixel(SDL_Surface* s, int x, int y)
{
    Rgb c = pixelAt(s, x, y);
    if (c == Rgb{0, 0, 0})
        return ink();
    int px = c.r | ((c.b & 0x0f) << 8);
    if ((c.b & 0xf0) == sheetTag)
        return sheet(px, c.g);
    if ((c.b & 0xf0) == courtTag)
        return court(px, c.g);
    return {'?', c.r, c.g};
}
