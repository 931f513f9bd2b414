// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The fixture pictures and sounds of the tests, all written here.
//
// Pictures colour each pixel by its own coordinates, so a pixel on the
// screen names the picture and the pixel it was copied from: red is x modulo
// 256, green is y, blue is the picture's tag plus x / 256 (Px below). They
// are written as PNG, or as 32-bit BMP files in the format of a 32-bit
// screen, so they are drawn by plain copies (SDL_image tells formats by
// their content, so either goes under a .png name).
//
// Sounds are 16-bit WAV files at 44.1 kHz of a given waveform.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "pixels.h"

// Where a pixel's colour came from. Score text is black ink.
struct Px {
    // 's' sprite sheet, 'c' court background, 'm' menu background, 'o' the
    // menu's highlight strips, 'k' black ink, '?' other
    char from;
    int x;
    int y;
    bool operator==(const Px&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Px& p); // s(12,114)
Px sheet(int x, int y);
Px court(int x, int y);
Px menuBackground(int x, int y);
Px menuStrips(int x, int y);
Px ink();
// The colour of each of them.
Rgb colourOf(const Px& p);
// What the pixel of s at (x, y) was copied from.
Px codedPixel(SDL_Surface* s, int x, int y);

// Pictures: w x h, each pixel of the colour pixel(x, y) gives. Both writers
// make the folders on the way; "" when written, else what failed.
std::string writePng(const std::string& path, int w, int h,
                     const std::function<Rgb(int, int)>& pixel);
std::string writeScreenBmp(const std::string& path, int w, int h,
                           const std::function<Rgb(int, int)>& pixel);
// The coordinate colouring of one picture: colourOf of its Px.
std::function<Rgb(int, int)> coded(Px (*picture)(int, int));

// Sounds: the sample of each frame, from 0, of a 16-bit WAV at 44.1 kHz.
using Waveform = std::function<Sint16(int frame)>;
Sint16 squareWave(int frame); // a soft square wave, +-2048 every 50 frames
Sint16 silence(int frame);
Sint16 tone440(int frame); // 440 Hz at an amplitude of 8000
constexpr int wavRate = 44100;
// The frames of ms milliseconds at 44.1 kHz.
constexpr int wavFrames(int ms)
{
    return wavRate * ms / 1000;
}
// A WAV file's bytes: ms milliseconds of wave on `channels` channels (the
// same sample on each).
std::vector<Uint8> wavBytes(int ms, const Waveform& wave, int channels = 1);
std::string writeWav(const std::string& path, int ms, const Waveform& wave, int channels = 1);
// Those bytes loaded into the open mixer; free it with Mix_FreeChunk.
Mix_Chunk* loadWav(int ms, const Waveform& wave, int channels = 1);

// The game's fixtures in dir: "game" (img/game.png, 320 x 240, the court),
// "sprites" (img/game-sprites.png, 400 x 160, the sheet), both in the
// screen's format, and "bounce" (snd/bounce.wav, 20 ms of square wave).
void writeFixture(const std::string& dir, const std::string& which);
// All three of them.
void writeGameFixtures(const std::string& dir);
// A chunk of square wave that plays for about ms milliseconds.
Mix_Chunk* loadTone(int ms);

// The menu's fixtures in dir: img/menu.png (320 x 240, the background),
// img/menu-opts.png (menuStripsW x menuStripsH, the strips; the quit strip
// is 90 - 66 = 24 rows high), both PNG, and snd/menu-opt.wav (200 ms of
// silence), less the file named in leaveOut.
inline constexpr int menuStripsW = 194;
inline constexpr int menuStripsH = 90;
void writeMenuFixtures(const std::string& dir, const std::string& leaveOut = "");
