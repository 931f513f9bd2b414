// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// What the game tests share: a media set-up on SDL's dummy drivers with a
// real 32-bit screen, fixture pictures and sounds, a clock and a keyboard of
// the test's own, hooks into every frame, and pixel checks.
//
// The test binary is linked with --wrap for SDL_GetTicks, SDL_Delay and
// SDL_GetKeyState (the clock and the keyboard), and for a few calls the tests
// watch or make fail: SDL_Flip, SDL_UpperBlit, SDL_FreeSurface,
// TTF_RenderText_Solid, Mix_LoadWAV_RW, Mix_PlayChannelTimed, Mix_FreeChunk
// and Mix_FadeOutMusic. Every wrapped call goes on to the real one unless a
// test asks for a failure.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "child.h"

namespace fake {

extern Uint32 now;      // what SDL_GetTicks returns
extern Uint32 tickStep; // added to now after every reading (0: time passes only in SDL_Delay)
extern std::vector<Uint32> delays; // every SDL_Delay asked for, in order
extern Uint8 keys[SDLK_LAST];      // the keyboard SDL_GetKeyState hands out
extern int keyReads;               // SDL_GetKeyState calls: one per game frame
extern int flips;                  // SDL_Flip calls

// Run inside SDL_GetKeyState (the input step of each frame, after the event
// queue was drained) and inside SDL_Flip (before the real flip).
extern std::function<void()> onKeyRead;
extern std::function<void()> onFlip;

struct Blit {
    SDL_Surface* from;
    SDL_Rect region;   // the source region, or the whole source for null
    SDL_Rect before;   // the destination rectangle as it was passed
    SDL_Rect after;    // what the blit wrote back into it
};
extern bool recordBlits;
extern std::vector<Blit> blits;

// Channels of the sounds started, and hitSound's angle at each start.
struct Play {
    int channel;
    int angle;
};
extern std::vector<Play> plays;
extern bool failPlays; // Mix_PlayChannelTimed returns -1 without playing

// Pointers given to SDL_FreeSurface and Mix_FreeChunk, in order, while
// recordFrees is set, together with Mix_Playing(-1) at that moment.
struct Free {
    const void* what;
    int playing;
};
extern bool recordFrees;
extern std::vector<Free> frees;

extern std::vector<int> fades; // Mix_FadeOutMusic arguments

// TTF_RenderText_Solid: the calls, and which of them (counted from 1) fail.
extern int renders;
extern std::vector<int> failRenders;

// Mix_LoadWAV_RW: the calls, and which one (counted from 1) fails; 0 none.
extern int wavLoads;
extern int failWavLoad;

// Everything above back to its start: clock at 0, no keys, no hooks.
void reset();
void press(std::initializer_list<SDLKey> held); // exactly these keys held

} // namespace fake

// The fixture folder (the tests' working directory). A fresh empty folder
// comes from makeTempDir, and runInChild runs a piece of a test in a child
// process with its output captured (child.h).
std::string fixtureDir();
// Writes fixture files into dir: "game" (img/game.png), "sprites"
// (img/game-sprites.png), "bounce" (snd/bounce.wav).
void writeFixture(const std::string& dir, const std::string& which);
// A chunk that plays for about ms milliseconds; free it with Mix_FreeChunk.
Mix_Chunk* loadTone(int ms);

// Where a screen pixel's colour came from. The fixture pictures colour each
// pixel by its own coordinates, so a pixel on the screen names the sheet or
// court pixel it was copied from. Score text is black.
struct Px {
    char from; // 's' sprite sheet, 'c' court background, 'k' black ink, '?' other
    int x;
    int y;
    bool operator==(const Px&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Px& p);
Px sheet(int x, int y);
Px court(int x, int y);
Px ink();
Px at(int x, int y); // the screen pixel at (x, y)

// Both paddles and the ball where a new game starts (ball style 0), quitFlag
// 0, and the test's clock and keyboard back at their start.
void newCourt();

// Loads the fixture pictures; false if they did not load.
bool loadPictures();
void freePictures();

// Runs body in this process with standard output going to a file, and
// returns the lines it printed.
std::vector<std::string> captureOutput(const std::function<void()>& body);

std::ostream& operator<<(std::ostream& out, const SDL_Rect& r);
bool operator==(const SDL_Rect& a, const SDL_Rect& b);
