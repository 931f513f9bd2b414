// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "sound.h"

#include <cstdio>
#include <cstdlib>

#include "lines.h"

namespace {

// How long to sleep between two looks at the mixer while sounds die away.
constexpr Uint32 silencePollMs = 100;

// Closes the mixer if it is still open when the process ends.
void closeAudioAtExit()
{
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0)
        Mix_CloseAudio();
}

} // namespace

int initSound()
{
    std::printf("%s%d.%d.%d\n", kMixerLinePrefix, MIX_MAJOR_VERSION, MIX_MINOR_VERSION,
                MIX_PATCHLEVEL);
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) == -1) {
        std::printf("Mix_OpenAudio error: %s\n", SDL_GetError());
        return 1;
    }
    Mix_AllocateChannels(4);
    // Mend: every way out of the process that runs exit handlers (exit or a
    // return from main; not a signal) stops SDL's audio thread before the
    // libraries are torn down. A start-up failure or a game whose assets
    // fail to load ends the process with the mixer still open, and under the
    // SDL2-based SDL 1.2 the audio thread then calls into an unloaded library
    // and crashes.
    static bool closesAtExit = false;
    if (!closesAtExit)
        closesAtExit = std::atexit(closeAudioAtExit) == 0;
    return 0;
}

int playSound(SND_Data* sound)
{
    Mix_Volume(sound->channel, sound->volume);
    // Angle 0 at distance 0 removes the channel's positional effect; that
    // counts as success too.
    if (Mix_SetPosition(sound->channel, sound->angle, sound->distance) == 0) {
        std::printf("Mix_SetPosition: %s\n", SDL_GetError());
        return 1;
    }
    if (Mix_PlayChannelTimed(sound->channel, sound->chunk, sound->loops, -1) == -1) {
        std::printf("Mix_PlayChannel: %s\n", SDL_GetError());
        return 1;
    }
    return 0;
}

void playOrSay(SND_Data* sound)
{
    // Quirk: a sound that does not play never stops the game or the menu,
    // and it is reported twice: playSound has printed its own line, this is
    // the second.
    if (playSound(sound) != 0)
        std::printf("Mix_PlayChannel: %s\n", SDL_GetError());
}

void waitForSilence()
{
    while (Mix_Playing(-1) > 0)
        SDL_Delay(silencePollMs);
}
