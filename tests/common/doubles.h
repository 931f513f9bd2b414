// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The test doubles of SDL, SDL_image, SDL_ttf and SDL_mixer calls, put in
// place with the linker's --wrap by every target that links
// quorvel_test_doubles (tests/common/CMakeLists.txt lists the calls).
//
// - The clock: SDL_GetTicks returns `now`; SDL_Delay adds to it at once
//   instead of sleeping. Time passes only where a test or a delay moves it.
// - The keyboard: SDL_GetKeyState hands out `keys` and runs `onKeyRead`
//   first, once a game frame or a menu pass. A Script (below) says which
//   keys are held at each reading, and stops a run that never ends.
// - The screen: the modes asked of SDL_SetVideoMode are kept, with the
//   display's depth and the pointer as they were just before, and can be
//   refused; SDL_Flip is counted and runs `onFlip` before the real flip;
//   blits are recorded on request.
// - Start-up and shutdown: SDL_ShowCursor (not its queries), Mix_CloseAudio,
//   SDL_Quit and TTF_Quit are logged in `calls`, and echoed on request.
// - Surfaces and samples: every one made by the program (IMG_Load,
//   TTF_RenderText_Solid, SDL_CreateRGBSurface, the display-format
//   conversions, Mix_LoadWAV_RW) is live until freed; a free of something
//   that is not live counts as a stray free.
// - Sound: every start of a sample is recorded together with the volume and
//   position set on its channel since the channel's previous start. The
//   sample plays on the doubles' clock: Mix_Playing counts a channel as
//   playing from its start until the sample's own length has passed on
//   `now` (or Mix_HaltChannel stopped it), so a wait for silence takes no
//   real time and the same steps in every run.
// Every call but SDL_GetKeyState (whose keys are the doubles' own) goes on
// to the real one, unless a test asks for a failure, or `realTime` hands the
// clock and Mix_Playing back to SDL.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace fake {

// The clock.
extern Uint32 now;      // what SDL_GetTicks returns; 32 bits, it wraps as SDL's does
extern Uint32 tickStep; // added to now after every reading (0: time passes only in SDL_Delay)
extern std::vector<Uint32> delays; // every SDL_Delay asked for, in order
// SDL_GetTicks, SDL_Delay and Mix_Playing go to SDL itself: for a test that
// waits in real time for what the real mixer writes. reset() clears it.
extern bool realTime;

// The keyboard.
extern Uint8 keys[SDLK_LAST];                // what SDL_GetKeyState hands out
extern int keyReads;                         // SDL_GetKeyState calls: one a game frame or menu pass
extern std::function<void()> onKeyRead;      // run inside SDL_GetKeyState, before it returns
void press(const std::vector<SDLKey>& held); // exactly these keys held

// A keyboard script: at each reading of the keyboard (a game frame or a menu
// pass) the keys of the current step are held, each step for `reads`
// readings; after the last step nothing is held. `each`, if set, runs at
// every reading after the script has set the keys, with the reading's
// number (from 1), and may hold more keys or move the clock.
//
// The one runaway guard: a run still reading the keyboard `grace` readings
// after the script's last step is stuck. The guard says so on standard
// error, naming the script and its last step, and ends the process with
// status 99: a test fails, a child run by runChild fails its test.
struct Step {
    std::vector<SDLKey> held;
    long reads = 1;
};
class Script {
public:
    Script(std::string name, std::vector<Step> steps, long grace = 0,
           std::function<void(long reading)> each = nullptr);
    // A script still in charge of the keyboard hands it back (onKeyRead null).
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;
    // Puts the script in charge of the keyboard (onKeyRead), from reading 1.
    void start();
    long readings() const { return reading_; } // keyboard readings so far
    long length() const;                       // readings the steps take
    // "down+return", "none"
    static std::string names(const std::vector<SDLKey>& keys);

private:
    void read();
    std::string name_;
    std::vector<Step> steps_;
    long grace_;
    std::function<void(long)> each_;
    long reading_ = 0;
};

// The screen.
struct Mode {
    int w, h, bpp;
    Uint32 flags;
    int displayBpp; // the display's depth as SDL_GetVideoInfo gave it just before
    int cursor;     // SDL_ShowCursor(SDL_QUERY) just before
};
extern std::vector<Mode> modes;      // every SDL_SetVideoMode asked for, in order; reset keeps them
extern bool refuseModes;             // SDL_SetVideoMode fails without asking SDL
extern int flips;                    // SDL_Flip calls
extern std::function<void()> onFlip; // run inside SDL_Flip, before the real flip
struct Blit {
    SDL_Surface* from;
    SDL_Rect region; // the source region, or the whole source for null
    SDL_Rect before; // the destination rectangle as it was passed
    SDL_Rect after;  // what the blit wrote back into it
};
extern bool recordBlits;
extern std::vector<Blit> blits;

// Start-up and shutdown: "SDL_SetVideoMode", "SDL_ShowCursor(0)",
// "Mix_CloseAudio", "SDL_Quit", "TTF_Quit", in the order they were made.
extern std::vector<std::string> calls;
extern bool echoCalls; // each call also prints "call: <name>" on standard output

// Surfaces and samples.
bool isLive(const void* surfaceOrChunk);
long liveSurfaces();
long liveChunks();
struct Counts {
    long surfacesMade = 0;
    long surfacesFreed = 0;
    long chunksMade = 0;
    long chunksFreed = 0;
    long strayFrees = 0; // frees of a pointer that was not live (never made, or freed already)
};
extern Counts counts;
// Pointers given to SDL_FreeSurface and Mix_FreeChunk, in order, while
// recordFrees is set, with Mix_Playing(-1) at that moment.
struct Free {
    const void* what;
    int playing;
};
extern bool recordFrees;
extern std::vector<Free> frees;

// Sound. A field the program did not set on the channel since the
// channel's previous start reads notSet.
inline constexpr int notSet = -1000;
struct Play {
    int channel;
    int volume; // the last Mix_Volume on the channel
    int angle;  // the last Mix_SetPosition on the channel
    int distance;
    int loops;
    int ticks; // Mix_PlayChannelTimed's time limit
    Mix_Chunk* chunk;
    bool operator==(const Play&) const = default;
};
// channel 1 volume 255 angle 270 distance 0 loops 0 ticks -1 chunk 0x...
std::ostream& operator<<(std::ostream& out, const Play& p);
extern std::vector<Play> plays; // every Mix_PlayChannelTimed, in order
extern bool failPlays;          // Mix_PlayChannelTimed returns -1 without playing
extern std::vector<int> fades;  // Mix_FadeOutMusic arguments

// Failures on request. TTF_RenderText_Solid: the calls, and which of them
// (counted from 1) fail. Mix_LoadWAV_RW: the calls, and which one fails; 0 none.
extern int renders;
extern std::vector<int> failRenders;
extern int wavLoads;
extern int failWavLoad;

// Everything above back to its start (clock at 0, no keys, no hooks, no
// records, nothing playing), except the modes, which surfaces and samples
// are live and the counts.
void reset();

} // namespace fake
