// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The mixer as the game opens it, named once for the tests: the media tests
// prove that initGame opens exactly this, and the asset tests load the
// committed sounds into a mixer opened so.
#pragma once

#include <SDL.h>

struct MixerSettings {
    int frequency;      // frames a second
    Uint16 format;      // the sample format
    int outputs;        // output channels: 2, stereo
    int chunkFrames;    // frames the mixer makes in one pass
    int mixingChannels; // channels sounds are played on
};

inline constexpr MixerSettings kGameMixer = {44100, AUDIO_S16LSB, 2, 4096, 4};
