// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "doubles.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <sched.h>

#include <algorithm>
#include <map>
#include <unordered_set>

namespace fake {

Uint32 now = 0;
Uint32 tickStep = 0;
std::vector<Uint32> delays;
Uint8 keys[SDLK_LAST];
int keyReads = 0;
std::vector<Mode> modes;
int flips = 0;
// The two hooks are made before any other object of the program, so that a
// program built around the doubles can install its hooks from a static
// object's constructor (tests/reliability/scripted_keys.cpp does).
std::function<void()> onKeyRead __attribute__((init_priority(200)));
std::function<void()> onFlip __attribute__((init_priority(200)));
bool recordBlits = false;
std::vector<Blit> blits;
Counts counts;
bool recordFrees = false;
std::vector<Free> frees;
std::vector<Play> plays;
bool failPlays = false;
std::vector<int> fades;
int renders = 0;
std::vector<int> failRenders;
int wavLoads = 0;
int failWavLoad = 0;

namespace {

std::unordered_set<const void*>& surfaces()
{
    static std::unordered_set<const void*> live;
    return live;
}

std::unordered_set<const void*>& chunks()
{
    static std::unordered_set<const void*> live;
    return live;
}

// What the program set on each channel since the channel's last start.
struct ChannelSettings {
    int volume = notSet;
    int angle = notSet;
    int distance = notSet;
};

std::map<int, ChannelSettings>& channels()
{
    static std::map<int, ChannelSettings> settings;
    return settings;
}

// A surface or sample the program was handed: live from now on.
template <typename T>
T* made(std::unordered_set<const void*>& live, T* p, long& madeCount)
{
    if (p != nullptr) {
        live.insert(p);
        ++madeCount;
    }
    return p;
}

SDL_Surface* made(SDL_Surface* s)
{
    return made(surfaces(), s, counts.surfacesMade);
}

// A surface or sample the program frees: recorded on request, and no
// longer live, or a stray free when it was not live.
void freed(std::unordered_set<const void*>& live, const void* p, long& freedCount)
{
    if (recordFrees)
        frees.push_back({p, Mix_Playing(-1)});
    if (p == nullptr)
        return;
    if (live.erase(p) != 0)
        ++freedCount;
    else
        ++counts.strayFrees;
}

} // namespace

bool isLive(const void* p)
{
    return surfaces().count(p) != 0 || chunks().count(p) != 0;
}

long liveSurfaces()
{
    return static_cast<long>(surfaces().size());
}

long liveChunks()
{
    return static_cast<long>(chunks().size());
}

void press(std::initializer_list<SDLKey> held)
{
    std::fill(std::begin(keys), std::end(keys), Uint8{0});
    for (SDLKey k : held)
        keys[k] = 1;
}

std::ostream& operator<<(std::ostream& out, const Play& p)
{
    auto field = [&](const char* name, int v) -> std::ostream& {
        out << name << " ";
        return v == notSet ? out << "not set" : out << v;
    };
    out << "[channel " << p.channel << ", ";
    field("volume", p.volume) << ", ";
    field("angle", p.angle) << ", ";
    field("distance", p.distance) << ", ";
    return out << "loops " << p.loops << ", ticks " << p.ticks << ", chunk "
               << static_cast<const void*>(p.chunk) << "]";
}

void reset()
{
    now = 0;
    tickStep = 0;
    delays.clear();
    press({});
    keyReads = 0;
    flips = 0;
    onKeyRead = nullptr;
    onFlip = nullptr;
    recordBlits = false;
    blits.clear();
    recordFrees = false;
    frees.clear();
    plays.clear();
    channels().clear();
    failPlays = false;
    fades.clear();
    renders = 0;
    failRenders.clear();
    wavLoads = 0;
    failWavLoad = 0;
}

} // namespace fake

extern "C" {
SDL_Surface* __real_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags);
int __real_SDL_Flip(SDL_Surface* s);
int __real_SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect);
SDL_Surface* __real_SDL_CreateRGBSurface(Uint32 flags, int w, int h, int depth, Uint32 r, Uint32 g,
                                         Uint32 b, Uint32 a);
SDL_Surface* __real_SDL_DisplayFormat(SDL_Surface* s);
SDL_Surface* __real_SDL_DisplayFormatAlpha(SDL_Surface* s);
SDL_Surface* __real_SDL_ConvertSurface(SDL_Surface* s, SDL_PixelFormat* fmt, Uint32 flags);
void __real_SDL_FreeSurface(SDL_Surface* s);
SDL_Surface* __real_IMG_Load(const char* file);
SDL_Surface* __real_TTF_RenderText_Solid(TTF_Font* f, const char* text, SDL_Color fg);
Mix_Chunk* __real_Mix_LoadWAV_RW(SDL_RWops* src, int freesrc);
void __real_Mix_FreeChunk(Mix_Chunk* chunk);
int __real_Mix_Volume(int channel, int volume);
int __real_Mix_SetPosition(int channel, Sint16 angle, Uint8 distance);
int __real_Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks);
int __real_Mix_FadeOutMusic(int ms);

Uint32 __wrap_SDL_GetTicks()
{
    Uint32 t = fake::now;
    fake::now += fake::tickStep;
    return t;
}

void __wrap_SDL_Delay(Uint32 ms)
{
    fake::delays.push_back(ms);
    fake::now += ms;
    // Sounds play on SDL's audio thread in real time; give it the processor
    // while a game or the menu polls for silence.
    if (Mix_Playing(-1) > 0)
        sched_yield();
}

Uint8* __wrap_SDL_GetKeyState(int* numkeys)
{
    if (numkeys != nullptr)
        *numkeys = SDLK_LAST;
    ++fake::keyReads;
    if (fake::onKeyRead)
        fake::onKeyRead();
    return fake::keys;
}

SDL_Surface* __wrap_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags)
{
    fake::modes.push_back({w, h, bpp, flags});
    return __real_SDL_SetVideoMode(w, h, bpp, flags);
}

int __wrap_SDL_Flip(SDL_Surface* s)
{
    ++fake::flips;
    if (fake::onFlip)
        fake::onFlip();
    return __real_SDL_Flip(s);
}

int __wrap_SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect)
{
    SDL_Rect before = dstrect != nullptr ? *dstrect : SDL_Rect{0, 0, 0, 0};
    int rc = __real_SDL_UpperBlit(src, srcrect, dst, dstrect);
    if (fake::recordBlits) {
        SDL_Rect region = srcrect != nullptr ? *srcrect
                                             : SDL_Rect{0, 0, static_cast<Uint16>(src->w),
                                                        static_cast<Uint16>(src->h)};
        fake::blits.push_back({src, region, before, dstrect != nullptr ? *dstrect : before});
    }
    return rc;
}

SDL_Surface* __wrap_SDL_CreateRGBSurface(Uint32 flags, int w, int h, int depth, Uint32 r, Uint32 g,
                                         Uint32 b, Uint32 a)
{
    return fake::made(__real_SDL_CreateRGBSurface(flags, w, h, depth, r, g, b, a));
}

SDL_Surface* __wrap_SDL_DisplayFormat(SDL_Surface* s)
{
    return fake::made(__real_SDL_DisplayFormat(s));
}

SDL_Surface* __wrap_SDL_DisplayFormatAlpha(SDL_Surface* s)
{
    return fake::made(__real_SDL_DisplayFormatAlpha(s));
}

SDL_Surface* __wrap_SDL_ConvertSurface(SDL_Surface* s, SDL_PixelFormat* fmt, Uint32 flags)
{
    return fake::made(__real_SDL_ConvertSurface(s, fmt, flags));
}

void __wrap_SDL_FreeSurface(SDL_Surface* s)
{
    fake::freed(fake::surfaces(), s, fake::counts.surfacesFreed);
    __real_SDL_FreeSurface(s);
}

SDL_Surface* __wrap_IMG_Load(const char* file)
{
    return fake::made(__real_IMG_Load(file));
}

SDL_Surface* __wrap_TTF_RenderText_Solid(TTF_Font* f, const char* text, SDL_Color fg)
{
    int n = ++fake::renders;
    if (std::find(fake::failRenders.begin(), fake::failRenders.end(), n) != fake::failRenders.end()) {
        TTF_SetError("the test refuses this text");
        return nullptr;
    }
    return fake::made(__real_TTF_RenderText_Solid(f, text, fg));
}

Mix_Chunk* __wrap_Mix_LoadWAV_RW(SDL_RWops* src, int freesrc)
{
    if (++fake::wavLoads == fake::failWavLoad) {
        if (src != nullptr && freesrc)
            SDL_RWclose(src);
        SDL_SetError("the test refuses this sample");
        return nullptr;
    }
    return fake::made(fake::chunks(), __real_Mix_LoadWAV_RW(src, freesrc), fake::counts.chunksMade);
}

void __wrap_Mix_FreeChunk(Mix_Chunk* chunk)
{
    fake::freed(fake::chunks(), chunk, fake::counts.chunksFreed);
    __real_Mix_FreeChunk(chunk);
}

int __wrap_Mix_Volume(int channel, int volume)
{
    fake::channels()[channel].volume = volume;
    return __real_Mix_Volume(channel, volume);
}

int __wrap_Mix_SetPosition(int channel, Sint16 angle, Uint8 distance)
{
    fake::ChannelSettings& c = fake::channels()[channel];
    c.angle = angle;
    c.distance = distance;
    return __real_Mix_SetPosition(channel, angle, distance);
}

int __wrap_Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks)
{
    fake::ChannelSettings set = fake::channels()[channel];
    fake::channels()[channel] = {};
    fake::plays.push_back({channel, set.volume, set.angle, set.distance, loops, ticks, chunk});
    if (fake::failPlays) {
        SDL_SetError("the test refuses to play");
        return -1;
    }
    return __real_Mix_PlayChannelTimed(channel, chunk, loops, ticks);
}

int __wrap_Mix_FadeOutMusic(int ms)
{
    fake::fades.push_back(ms);
    return __real_Mix_FadeOutMusic(ms);
}
}
