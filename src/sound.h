// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// sound: opens the mixer once, plays positioned effects described by
// SND_Data records and waits for them to die away. The records belong to
// the modules that play them.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

struct SND_Data {
    Uint8 volume;     // set on the channel before each play; above 128 plays as 128
    Uint8 distance;   // 0 at the listener, 255 farthest
    Sint16 angle;     // degrees: 0 ahead, 90 right, 180 behind, 270 left
    Mix_Chunk* chunk; // not owned: whoever loaded it frees it and sets this to null
    Sint32 channel;   // mixer channel 0 to 3
    Sint32 loops;     // extra repetitions; 0 plays once
};

// Prints the mixer's version line, opens 44.1 kHz 16-bit stereo output and
// allocates four channels. 0 on success; 1 after printing the error line.
int initSound();

// Sets the channel's volume and position and starts the sample on it.
// 0 when it started; 1 after printing the error line.
int playSound(SND_Data* sound);

// playSound, with a second line when the sound did not start; the caller
// goes on either way.
void playOrSay(SND_Data* sound);

// Returns once no channel plays, looking every silencePollMs.
void waitForSilence();
