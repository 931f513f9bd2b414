// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The mixer and the score font as the game opens them, named once for the
// tests: the media tests prove that initGame opens exactly these, the asset
// tests load the committed sounds into a mixer opened so, and the libraries'
// error texts are asked for with them (library_text.cpp).
#pragma once

#include <SDL.h>

struct MixerSettings {
    int frequency;      // frames a second
    Uint16 format;      // the sample format
    int outputs;        // output channels: 2, stereo
    int chunkFrames;    // frames the mixer makes in one pass
    int mixingChannels; // channels sounds are played on
};

inline constexpr MixerSettings gameMixer = {44100, AUDIO_S16LSB, 2, 4096, 4};

// The score font's size in points (img/hyperfont.ttf).
inline constexpr int gameFontPoints = 15;
