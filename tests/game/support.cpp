// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "support.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game.h"
#include "init.h"
#include "startup.h"

namespace {

std::string theFixtureDir;

void writeFile(const std::string& path, const std::vector<Uint8>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A picture of w x h whose every pixel names its own coordinates: red is x
// modulo 256, green is y, blue is the tag plus x / 256. Written as a BMP:
// SDL_image tells formats by their content, so it loads under a .png name.
void writeCodedPicture(const std::string& path, int w, int h, Uint8 tag)
{
    SDL_Surface* s =
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0);
    for (int y = 0; y < h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = SDL_MapRGB(s->format, static_cast<Uint8>(x & 0xff), static_cast<Uint8>(y),
                                static_cast<Uint8>(tag | (x >> 8)));
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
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

const Uint8 sheetTag = 0x80;
const Uint8 courtTag = 0x40;

class MediaEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        std::string failed = startMedia();
        ASSERT_EQ(failed, "") << "the media did not start";

        theFixtureDir = makeTempDir();
        writeFixture(theFixtureDir, "game");
        writeFixture(theFixtureDir, "sprites");
        writeFixture(theFixtureDir, "bounce");
        ASSERT_EQ(chdir(theFixtureDir.c_str()), 0);
        fake::reset();
    }

    void TearDown() override
    {
        stopMedia();
        if (!theFixtureDir.empty() && chdir("/") == 0)
            std::filesystem::remove_all(theFixtureDir);
    }
};

} // namespace

std::string fixtureDir()
{
    return theFixtureDir;
}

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

Px at(int x, int y)
{
    if (SDL_MUSTLOCK(screen))
        SDL_LockSurface(screen);
    Uint32 value = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) + y * screen->pitch +
                                              x * 4);
    if (SDL_MUSTLOCK(screen))
        SDL_UnlockSurface(screen);
    Uint8 r, g, b;
    SDL_GetRGB(value, screen->format, &r, &g, &b);
    if (r == 0 && g == 0 && b == 0)
        return ink();
    int px = r | ((b & 0x0f) << 8);
    if ((b & 0xf0) == sheetTag)
        return sheet(px, g);
    if ((b & 0xf0) == courtTag)
        return court(px, g);
    return {'?', r, g};
}

void newCourt()
{
    fake::reset();
    Players[0].reset();
    Players[1].reset();
    ballType = 0;
    initPlayers();
    quitFlag = 0;
}

bool loadPictures()
{
    return loadImages() == 0;
}

void freePictures()
{
    if (bgGame != nullptr)
        SDL_FreeSurface(bgGame);
    if (sprites != nullptr)
        SDL_FreeSurface(sprites);
    bgGame = nullptr;
    sprites = nullptr;
}

std::vector<std::string> captureOutput(const std::function<void()>& body)
{
    std::fflush(stdout);
    std::string dir = makeTempDir();
    std::string path = dir + "/stdout";
    int saved = dup(1);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    close(fd);
    body();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::filesystem::remove_all(dir);
    return lines;
}

std::ostream& operator<<(std::ostream& out, const SDL_Rect& r)
{
    return out << "(" << r.x << "," << r.y << "," << r.w << "," << r.h << ")";
}

bool operator==(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new MediaEnvironment);
    return RUN_ALL_TESTS();
}
