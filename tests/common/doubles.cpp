// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "doubles.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <unordered_set>

namespace fake {

Uint32 now = 0;
Uint32 tickStep = 0;
std::vector<Uint32> delays;
bool realTime = false;
Uint8 keys[SDLK_LAST];
int keyReads = 0;
std::vector<Mode> modes;
bool refuseModes = false;
std::vector<std::string> calls;
bool echoCalls = false;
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

// The set is built at its first use, so a surface made from another file's static constructor
// finds it ready, whatever order the files' globals are built in.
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

// When each channel's sample ends on the doubles' clock, in ms on a 64-bit
// count of `now` that goes on past the tick counter's wrap (a sample started
// just before the wrap ends after it); a channel not in the map is silent.
std::map<int, long long>& endings()
{
    static std::map<int, long long> ends;
    return ends;
}
long long clockBase = 0; // the wraps of now seen so far, in ms
Uint32 lastNow = 0;      // now at the last look

// The 64-bit time of `now`. A `now` below the last look is taken as one wrap: after a look at
// 4294967290, a `now` of 5 moves clockBase to 4294967296 and gives 4294967301, 11 ms later. This
// needs a look at least once per wrap, and a `now` that goes back by nothing but a wrap or
// reset(), which clears both counters.
long long fullTime()
{
    if (now < lastNow)
        clockBase += 1LL << 32;
    lastNow = now;
    return clockBase + now;
}

// How long a sample plays on the open mixer, in ms, rounded up; loops
// extra repetitions; ticks, when 0 or more, cuts it short. LLONG_MAX for
// a sample that loops for ever.
long long lengthMs(const Mix_Chunk* chunk, int loops, int ticks)
{
    int frequency = 0, outputs = 0;
    Uint16 format = 0;
    // LLONG_MAX stands for no end. It stays for a negative loops, a null chunk, or a mixer that is
    // not open, where Mix_QuerySpec gives 0.
    long long ms = LLONG_MAX;
    if (loops >= 0 && chunk != nullptr && Mix_QuerySpec(&frequency, &format, &outputs) != 0) {
        // The low byte of an SDL audio format is its bits per sample. At 44100 Hz, 16 bits and 2
        // outputs this makes 44100 * 2 * 2 = 176400 bytes a second.
        long long bytesPerSecond =
            static_cast<long long>(frequency) * outputs * ((format & 0xff) / 8);
        // Adding the divisor less one rounds up: at 176400 bytes a second, 1000 bytes last 5.67 ms
        // and count as 6. The product is taken in 64 bits, since alen * 1000 passes 32 bits from
        // about 4.3 MB on.
        long long once =
            (static_cast<long long>(chunk->alen) * 1000 + bytesPerSecond - 1) / bytesPerSecond;
        // loops counts the repetitions after the first pass, so 0 plays once and 2 plays three
        // times.
        ms = once * (loops + 1);
    }
    // The limit also ends a sample that loops for ever: loops -1 with ticks 500 gives 500. With
    // ticks -1 the length stands.
    if (ticks >= 0)
        ms = std::min<long long>(ms, ticks);
    return ms;
}

// Counts the channels whose end lies ahead; a negative channel asks for the whole mixer. The end
// itself is already silent: a 6 ms sample started at 100 plays at 105 and no longer at 106. A
// finished channel's entry may stay in the map, as the comparison with the time leaves it out.
int fakePlaying(int channel)
{
    long long t = fullTime();
    int playing = 0;
    for (const auto& [c, end] : endings())
        if ((channel < 0 || c == channel) && t < end)
            ++playing;
    return playing;
}

void logCall(const std::string& name)
{
    calls.push_back(name);
    if (echoCalls) {
        std::printf("call: %s\n", name.c_str());
        // Standard output into a pipe is held in a buffer, so the flush lets a reader see the call
        // at once, even if the process then dies in it.
        std::fflush(stdout);
    }
}

// A surface or sample the program was handed: live from now on.
template <typename T> T* made(std::unordered_set<const void*>& live, T* p, long& madeCount)
{
    // A null from a failed call goes back to the program uncounted and never becomes live.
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
    // The record is made before the null check, so a free of null shows up in frees too, though it
    // changes none of the counts.
    if (recordFrees)
        frees.push_back({p, realTime ? Mix_Playing(-1) : fakePlaying(-1)});
    if (p == nullptr)
        return;
    // erase gives 1 for a live pointer and 0 otherwise, so a second free of the same pointer is a
    // stray one. The screen from SDL_SetVideoMode is never entered as live, so freeing it would
    // count as stray as well.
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

void press(const std::vector<SDLKey>& held)
{
    // Clearing the whole array first is what makes the keys exact: nothing held at an earlier
    // reading stays down. Each key is then used as an index, so it has to be below SDLK_LAST.
    std::fill(std::begin(keys), std::end(keys), Uint8{0});
    for (SDLKey k : held)
        keys[k] = 1;
}

// Building a script leaves the keyboard alone; start() puts it in charge.
Script::Script(std::string name, std::vector<Step> steps, long grace,
               std::function<void(long)> each)
    : name_(std::move(name)), steps_(std::move(steps)), grace_(grace), each_(std::move(each))
{
}

namespace {
const Script* inCharge = nullptr; // the script that set onKeyRead last
}

Script::~Script()
{
    // Another script may have started since, or reset() may have run; the hook then belongs to
    // someone else and has to stay.
    if (inCharge == this) {
        onKeyRead = nullptr;
        inCharge = nullptr;
    }
}

void Script::start()
{
    reading_ = 0;
    inCharge = this;
    // The hook holds a bare pointer to this script, which is why the destructor takes it back and
    // why a script cannot be copied.
    onKeyRead = [this] { read(); };
}

long Script::length() const
{
    long n = 0;
    for (const Step& s : steps_)
        n += s.reads;
    return n;
}

std::string Script::names(const std::vector<SDLKey>& held)
{
    std::string text;
    // SDL's own names need its video running; these are the keys the
    // program reads.
    static const std::map<SDLKey, const char*> known = {
        {SDLK_UP, "up"},   {SDLK_DOWN, "down"},     {SDLK_RETURN, "return"}, {SDLK_LCTRL, "lctrl"},
        {SDLK_TAB, "tab"}, {SDLK_ESCAPE, "escape"}, {SDLK_LALT, "lalt"},     {SDLK_SPACE, "space"},
    };
    // Keys are joined in the order given, and one outside the table shows its number: SDLK_DOWN
    // with SDLK_a reads "down+key 97".
    for (SDLKey k : held) {
        auto name = known.find(k);
        text += (text.empty() ? "" : "+") +
                (name != known.end() ? std::string(name->second) : "key " + std::to_string(k));
    }
    return text.empty() ? "none" : text;
}

void Script::read()
{
    ++reading_;
    // `at` is the reading's place within the step being looked at. With steps of 2 and 3 readings,
    // reading 4 passes the first step, leaving 2, and falls in the second; reading 6 passes both
    // and leaves step null. A step of 0 readings is passed over, as `at` is at least 1.
    long at = reading_;
    const Step* step = nullptr;
    for (const Step& s : steps_) {
        if (at <= s.reads) {
            step = &s;
            break;
        }
        at -= s.reads;
    }
    press(step != nullptr ? step->held : std::vector<SDLKey>{});
    // With a length of 5 and a grace of 2, readings 6 and 7 go by with no keys from the script,
    // and reading 8 ends the process. With the default grace of 0, the first reading after the
    // last step does.
    if (step == nullptr && reading_ > length() + grace_) {
        std::string last = steps_.empty() ? "it has no steps"
                                          : "its last step, step " + std::to_string(steps_.size()) +
                                                ", holds " + names(steps_.back().held) + " for " +
                                                std::to_string(steps_.back().reads) + " readings";
        // _exit below flushes no stdio buffers and runs no static destructors, so both streams are
        // flushed by hand or their last lines would be lost.
        std::fflush(stdout);
        std::fprintf(stderr,
                     "key script \"%s\" ran away: still reading the keyboard at reading %ld, %ld "
                     "readings after its end (%s; %ld more allowed)\n",
                     name_.c_str(), reading_, reading_ - length(), last.c_str(), grace_);
        std::fflush(stderr);
        _exit(99);
    }
    // Called after press(), which would otherwise wipe out the keys it adds. It goes on being
    // called during the grace readings.
    if (each_)
        each_(reading_);
}

std::ostream& operator<<(std::ostream& out, const Play& p)
{
    // Returns the stream, so that the separator can be chained on after either form of the value.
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
    realTime = false;
    press({});
    keyReads = 0;
    flips = 0;
    onKeyRead = nullptr;
    // Cleared along with the hook, so that a script destroyed after reset() does not remove a hook
    // the test has set since.
    inCharge = nullptr;
    onFlip = nullptr;
    recordBlits = false;
    blits.clear();
    recordFrees = false;
    frees.clear();
    refuseModes = false;
    calls.clear();
    echoCalls = false;
    plays.clear();
    channels().clear();
    endings().clear();
    // These go back together with `now`: a lastNow left at 500 would make fullTime() take the new
    // 0 for a wrap and add 2^32 ms.
    clockBase = 0;
    lastNow = 0;
    failPlays = false;
    fades.clear();
    renders = 0;
    failRenders.clear();
    wavLoads = 0;
    failWavLoad = 0;
}

} // namespace fake

extern "C" {
// Under --wrap the linker binds each __real_ name to the library's own function. C linkage keeps
// the names plain, and they carry no types, so the linker cannot notice a signature that differs
// from the library's.
Uint32 __real_SDL_GetTicks();
void __real_SDL_Delay(Uint32 ms);
SDL_Surface* __real_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags);
int __real_SDL_ShowCursor(int toggle);
void __real_SDL_Quit();
void __real_TTF_Quit();
void __real_Mix_CloseAudio();
int __real_Mix_Playing(int channel);
int __real_Mix_HaltChannel(int channel);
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
    if (fake::realTime)
        return __real_SDL_GetTicks();
    // The step is added after the reading: with `now` at 100 and a tickStep of 5, the calls give
    // 100, 105, 110. A nonzero step lets a loop that polls the clock without a delay come to its
    // end.
    Uint32 t = fake::now;
    fake::now += fake::tickStep;
    return t;
}

void __wrap_SDL_Delay(Uint32 ms)
{
    if (fake::realTime)
        return __real_SDL_Delay(ms);
    // Reached on the doubles' clock alone; with realTime set, a delay is not recorded.
    fake::delays.push_back(ms);
    fake::now += ms;
}

Uint8* __wrap_SDL_GetKeyState(int* numkeys)
{
    if (numkeys != nullptr)
        *numkeys = SDLK_LAST;
    // Counted before the hook runs, so the hook sees this reading included. The hook is tested
    // first because calling an empty std::function throws.
    ++fake::keyReads;
    if (fake::onKeyRead)
        fake::onKeyRead();
    return fake::keys;
}

SDL_Surface* __wrap_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags)
{
    // The depth and the pointer are read before the real call, which may change them; -1 means SDL
    // gave no format.
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    fake::modes.push_back({w, h, bpp, flags,
                           info != nullptr && info->vfmt != nullptr ? info->vfmt->BitsPerPixel : -1,
                           __real_SDL_ShowCursor(SDL_QUERY)});
    fake::logCall("SDL_SetVideoMode");
    // A refused mode has already been recorded and logged. The error is set so that SDL_GetError
    // has something to report.
    if (fake::refuseModes) {
        SDL_SetError("the test refuses every video mode");
        return nullptr;
    }
    return __real_SDL_SetVideoMode(w, h, bpp, flags);
}

int __wrap_SDL_ShowCursor(int toggle)
{
    if (toggle != SDL_QUERY)
        fake::logCall("SDL_ShowCursor(" + std::to_string(toggle) + ")");
    return __real_SDL_ShowCursor(toggle);
}

void __wrap_Mix_CloseAudio()
{
    fake::logCall("Mix_CloseAudio");
    // Nothing plays on a closed mixer, so a later wait for silence ends at once.
    fake::endings().clear();
    __real_Mix_CloseAudio();
}

void __wrap_SDL_Quit()
{
    fake::logCall("SDL_Quit");
    __real_SDL_Quit();
}

void __wrap_TTF_Quit()
{
    fake::logCall("TTF_Quit");
    __real_TTF_Quit();
}

int __wrap_Mix_Playing(int channel)
{
    return fake::realTime ? __real_Mix_Playing(channel) : fake::fakePlaying(channel);
}

int __wrap_Mix_HaltChannel(int channel)
{
    // erase returns the entry after the removed one; stepping on from an erased iterator would be
    // undefined. A negative channel empties the map.
    for (auto it = fake::endings().begin(); it != fake::endings().end();)
        it = channel < 0 || it->first == channel ? fake::endings().erase(it) : std::next(it);
    return __real_Mix_HaltChannel(channel);
}

int __wrap_SDL_Flip(SDL_Surface* s)
{
    ++fake::flips;
    // Before the real flip the hook can still look at the finished frame in the surface.
    if (fake::onFlip)
        fake::onFlip();
    return __real_SDL_Flip(s);
}

int __wrap_SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect)
{
    // SDL writes the clipped rectangle back into dstrect, so the passed one is copied first. For a
    // null dstrect, before and after are both all zeros.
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
    // Refused calls are counted too: with failRenders {2}, the second text fails and the third is
    // drawn.
    int n = ++fake::renders;
    if (std::find(fake::failRenders.begin(), fake::failRenders.end(), n) !=
        fake::failRenders.end()) {
        TTF_SetError("the test refuses this text");
        return nullptr;
    }
    return fake::made(__real_TTF_RenderText_Solid(f, text, fg));
}

Mix_Chunk* __wrap_Mix_LoadWAV_RW(SDL_RWops* src, int freesrc)
{
    // The count is at least 1 here, so a failWavLoad of 0 never matches.
    if (++fake::wavLoads == fake::failWavLoad) {
        // With freesrc set, the real loader closes the source even when it fails; the refusal does
        // the same, or the source would leak.
        if (src != nullptr && freesrc)
            SDL_RWclose(src);
        SDL_SetError("the test refuses this sample");
        return nullptr;
    }
    return fake::made(fake::chunks(), __real_Mix_LoadWAV_RW(src, freesrc), fake::counts.chunksMade);
}

void __wrap_Mix_FreeChunk(Mix_Chunk* chunk)
{
    // Recorded before the real free, which stops the channels still playing the sample: with
    // realTime set, the playing count has to be taken while they play.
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
    // The first setting on a channel creates its entry, with the other fields at notSet.
    fake::ChannelSettings& c = fake::channels()[channel];
    c.angle = angle;
    c.distance = distance;
    return __real_Mix_SetPosition(channel, angle, distance);
}

int __wrap_Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks)
{
    // The settings are copied and then cleared, so the next start shows what was set after this
    // one. That and the record in plays come before the refusal, so a refused start leaves both
    // behind.
    fake::ChannelSettings set = fake::channels()[channel];
    fake::channels()[channel] = {};
    fake::plays.push_back({channel, set.volume, set.angle, set.distance, loops, ticks, chunk});
    if (fake::failPlays) {
        SDL_SetError("the test refuses to play");
        return -1;
    }
    int playing = __real_Mix_PlayChannelTimed(channel, chunk, loops, ticks);
    // plays keeps the channel asked for, which may be -1 for the first free one, while the ending
    // goes under the channel the mixer chose, replacing an older ending there.
    if (playing >= 0) {
        long long length = fake::lengthMs(chunk, loops, ticks);
        long long start = fake::fullTime();
        // LLONG_MAX is stored as it is, since adding the start to it would overflow. Otherwise a
        // start at 100 and a length of 6 end at 106.
        fake::endings()[playing] = length == LLONG_MAX ? LLONG_MAX : start + length;
    }
    return playing;
}

int __wrap_Mix_FadeOutMusic(int ms)
{
    fake::fades.push_back(ms);
    return __real_Mix_FadeOutMusic(ms);
}
}
