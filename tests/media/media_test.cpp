// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Media start-up and shutdown, and sound output, each run in a child process.
// Start-up is checked by what SDL, the mixer and the font library report
// once the program's own initGame has run.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "child.h"
#include "init.h"
#include "library_text.h"
#include "sdl_flavour.h"
#include "sound.h"

// The test binary is linked with --wrap for the calls below. Each goes on to
// the real one; on the way the wrappers note what the program asked for and
// what SDL reported just before, and can make the video mode fail.
namespace seen {

bool refuseMode = false;        // SDL_SetVideoMode fails without asking SDL
bool echoShutdown = false;      // the shutdown calls print "call: <name>" as they are made
std::vector<std::string> calls; // SDL_SetVideoMode and SDL_ShowCursor (not queries), in order

// The last SDL_SetVideoMode request, and the state just before it.
struct ModeRequest {
    int width = -1;
    int height = -1;
    int bpp = -1;
    Uint32 flags = 0;
    int displayBpp = -1; // the driver's current format, as SDL_GetVideoInfo reports it
    int cursor = -1;     // SDL_ShowCursor(SDL_QUERY)
};
ModeRequest mode;

} // namespace seen

extern "C" {
SDL_Surface* __real_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags);
int __real_SDL_ShowCursor(int toggle);
void __real_Mix_CloseAudio(void);
void __real_SDL_Quit(void);
void __real_TTF_Quit(void);

SDL_Surface* __wrap_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags)
{
    seen::calls.push_back("SDL_SetVideoMode");
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    seen::mode = {w, h, bpp, flags, info && info->vfmt ? info->vfmt->BitsPerPixel : -1,
                  __real_SDL_ShowCursor(SDL_QUERY)};
    if (seen::refuseMode) {
        SDL_SetError("test display refuses every mode");
        return nullptr;
    }
    return __real_SDL_SetVideoMode(w, h, bpp, flags);
}

int __wrap_SDL_ShowCursor(int toggle)
{
    if (toggle != SDL_QUERY)
        seen::calls.push_back("SDL_ShowCursor(" + std::to_string(toggle) + ")");
    return __real_SDL_ShowCursor(toggle);
}

void __wrap_Mix_CloseAudio(void)
{
    if (seen::echoShutdown)
        std::puts("call: Mix_CloseAudio");
    __real_Mix_CloseAudio();
}

void __wrap_SDL_Quit(void)
{
    if (seen::echoShutdown)
        std::puts("call: SDL_Quit");
    __real_SDL_Quit();
}

void __wrap_TTF_Quit(void)
{
    if (seen::echoShutdown)
        std::puts("call: TTF_Quit");
    __real_TTF_Quit();
}
}

namespace {

std::string mixerVersionLine()
{
    char line[80];
    std::snprintf(line, sizeof line, "Compiled with SDL_mixer version: %d.%d.%d",
                  MIX_MAJOR_VERSION, MIX_MINOR_VERSION, MIX_PATCHLEVEL);
    return line;
}

// A folder that holds img/hyperfont.ttf, as the program expects to find it.
std::string folderWithFont()
{
    std::string dir = makeTempDir();
    std::string img = dir + "/img";
    EXPECT_EQ(mkdir(img.c_str(), 0700), 0) << img;
    EXPECT_EQ(symlink(QUORVEL_FONT, (img + "/hyperfont.ttf").c_str()), 0) << img;
    return dir;
}

std::map<std::string, std::string> devices(const std::string& video, const std::string& audio)
{
    return {{"SDL_VIDEODRIVER", video}, {"SDL_AUDIODRIVER", audio}, {"DISPLAY", kUnset}};
}

// Runs body in a child after a start-up that must succeed and print only
// the mixer's version line.
void afterStartUp(void (*body)())
{
    ChildResult r = runChild({.env = devices("dummy", "dummy"), .cwd = folderWithFont()}, [body] {
        ASSERT_EQ(initGame(), 0) << "initGame failed";
        ASSERT_NE(screen, nullptr) << "initGame succeeded without a display";
        ASSERT_NE(font, nullptr) << "initGame succeeded without a font";
        body();
    });
    EXPECT_EQ(r.lines, std::vector<std::string>{mixerVersionLine()}) << "start-up printed";
}

TEST(StartUp, SdlRunsAudioAndVideoOnly)
{
    afterStartUp([] {
        Uint32 running = SDL_WasInit(SDL_INIT_EVERYTHING);
        EXPECT_TRUE(running & SDL_INIT_AUDIO) << "SDL_WasInit " << running;
        EXPECT_TRUE(running & SDL_INIT_VIDEO) << "SDL_WasInit " << running;
        EXPECT_EQ(running & (SDL_INIT_TIMER | SDL_INIT_JOYSTICK | SDL_INIT_CDROM), 0u)
            << "SDL_WasInit " << running << ": a subsystem nobody asked for";
    });
}

TEST(StartUp, DisplayIsA320By240SoftwareSurfaceAtTheDisplaysDepthWithThePointerHidden)
{
    afterStartUp([] {
        EXPECT_EQ(SDL_GetVideoSurface(), screen) << "screen is not SDL's display surface";
        EXPECT_EQ(screen->w, 320) << "display width";
        EXPECT_EQ(screen->h, 240) << "display height";
        // The display's own depth: 8 bits on classic SDL's dummy driver, 32 on
        // the SDL2-based one's, whatever the X server has under x11.
        EXPECT_EQ(int{screen->format->BitsPerPixel}, seen::mode.displayBpp)
            << "bits per pixel of the display surface, and of the display before the mode was set";
        // Neither library marks a hardware or double-buffered surface it
        // cannot give, so the request itself is checked for those.
        const Uint32 notSoftware = SDL_HWSURFACE | SDL_DOUBLEBUF | SDL_FULLSCREEN;
        EXPECT_EQ(screen->flags & notSoftware, 0u) << "display surface flags " << screen->flags;
        EXPECT_EQ(seen::mode.flags & notSoftware, 0u)
            << "SDL_SetVideoMode was asked for flags " << seen::mode.flags;
        EXPECT_EQ(seen::mode.cursor, SDL_ENABLE) << "the pointer before start-up set the mode";
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "the pointer after start-up";
    });
}

TEST(StartUp, MixerPlays44100HzSigned16BitStereoIn4096FrameChunksOnFourChannels)
{
    afterStartUp([] {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0) << "the mixer is not open";
        EXPECT_EQ(frequency, 44100) << "mixer frequency";
        EXPECT_EQ(format, AUDIO_S16LSB) << "mixer sample format";
        EXPECT_EQ(channels, 2) << "mixer output channels";
        EXPECT_EQ(Mix_AllocateChannels(-1), 4) << "mixing channels";

        // Each pass of the mixer fills one chunk; a post-mix effect is
        // handed all of it: 4096 frames of 2 channels of 2 bytes.
        static std::atomic<int> handed{0};
        Mix_SetPostMix([](void*, Uint8*, int length) { handed = length; }, nullptr);
        const Uint32 deadline = SDL_GetTicks() + 20000;
        while (handed == 0 && SDL_GetTicks() < deadline)
            SDL_Delay(5);
        Mix_SetPostMix(nullptr, nullptr);
        EXPECT_EQ(handed, 4096 * 2 * 2) << "bytes in one mixed chunk (0: the mixer never ran)";
    });
}

// The score font as measured at three sizes: its height, and the size of
// the ten digits rendered as the score display renders them.
struct FontSize {
    int points;
    int height;
    int digitsWidth;
    int digitsHeight;
};
const FontSize kFontAt[] = {{14, 15, 70, 15}, {15, 16, 80, 16}, {16, 17, 80, 17}};

FontSize measured(TTF_Font* f, int points)
{
    FontSize size = {points, TTF_FontHeight(f), -1, -1};
    SDL_Surface* digits = TTF_RenderText_Solid(f, "0123456789", SDL_Color{0, 0, 0, 0});
    if (digits) {
        size.digitsWidth = digits->w;
        size.digitsHeight = digits->h;
        SDL_FreeSurface(digits);
    }
    return size;
}

void expectSize(const FontSize& got, const FontSize& want, const char* what)
{
    EXPECT_EQ(got.height, want.height) << what << ": height, expected that of " << want.points << " pt";
    EXPECT_EQ(got.digitsWidth, want.digitsWidth)
        << what << ": width of the digits, expected that at " << want.points << " pt";
    EXPECT_EQ(got.digitsHeight, want.digitsHeight)
        << what << ": height of the digits, expected that at " << want.points << " pt";
}

TEST(StartUp, ScoreFontIsOpenAt15Points)
{
    afterStartUp([] {
        EXPECT_NE(TTF_WasInit(), 0) << "the font library is not running";
        expectSize(measured(font, 15), kFontAt[1], "the program's font");
        // The measurements tell the neighbouring sizes apart.
        for (const FontSize& want : kFontAt) {
            TTF_Font* f = TTF_OpenFont("img/hyperfont.ttf", want.points);
            ASSERT_NE(f, nullptr) << "opening the font at " << want.points << " pt";
            std::string what = "the font opened here at " + std::to_string(want.points) + " pt";
            expectSize(measured(f, want.points), want, what.c_str());
            TTF_CloseFont(f);
        }
    });
}

TEST(StartUp, QuitGameClosesMixerThenSdlThenFontLibraryAndSaysSoOnce)
{
    ChildResult r = runChild({.env = devices("dummy", "dummy"), .cwd = folderWithFont()}, [] {
        ASSERT_EQ(initGame(), 0) << "initGame failed";
        seen::echoShutdown = true;
        quitGame();
        seen::echoShutdown = false;
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 0) << "the mixer is still open";
        EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u) << "SDL subsystems still running";
        EXPECT_EQ(TTF_WasInit(), 0) << "the font library is still running";
    });
    EXPECT_EQ(r.lines, (std::vector<std::string>{mixerVersionLine(), "call: Mix_CloseAudio",
                                                 "call: SDL_Quit", "call: TTF_Quit",
                                                 "SDL, SDL_mixer, and TTF have been shut down."}));
}

// What a library says (library_text.h), asked in a child with `env`, in `cwd`.
std::string librarySays(const std::map<std::string, std::string>& env, const std::string& cwd,
                        const std::function<std::string()>& ask)
{
    ChildResult r = runChild({.env = env, .cwd = cwd}, [&ask] { std::printf("%s\n", ask().c_str()); });
    EXPECT_EQ(r.lines.size(), 1u) << "the library's text, asked in a child:\n" << r.output;
    return r.lines.empty() ? "" : r.lines[0];
}

TEST(StartUp, FailuresPrintTheirLineAndGoNoFurther)
{
    const std::string noDisk = "/nonexistent/quorvel/audio.raw";
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        bool withFont;
        bool refuseMode;
        std::vector<std::string> lines;       // on classic SDL
        std::vector<std::string> compatLines; // on the SDL2-based library, where they differ
        std::vector<std::string> calls;       // mode and pointer calls made
        int mixingChannels;                   // 0: never allocated
        bool displaySet;
        bool fontLibrary; // TTF_Init was called
    };
    auto unwritableDisk = devices("dummy", "disk");
    unwritableDisk["SDL_DISKAUDIOFILE"] = noDisk;
    // The program's own words are exact; the libraries' part is what they
    // say themselves ("Couldn't open img/hyperfont.ttf", which SDL2 2.32
    // follows with the system's reason).
    const std::string noDiskSays = librarySays(unwritableDisk, "", audioOpenError);
    const std::string noFontSays = librarySays(devices("dummy", "dummy"), makeTempDir(),
                                               [] { return fontOpenError("img/hyperfont.ttf"); });
    EXPECT_EQ(noDiskSays.rfind("Couldn't open " + noDisk, 0), 0u) << noDiskSays;
    EXPECT_EQ(noFontSays.rfind("Couldn't open img/hyperfont.ttf", 0), 0u) << noFontSays;
    const std::vector<std::string> modeAndPointer = {"SDL_SetVideoMode", "SDL_ShowCursor(0)"};
    const Case cases[] = {
        {"no video device", devices("nosuchdriver", "dummy"), true, false,
         {"Couldn't initialize SDL: No available video device"},
         {"Couldn't initialize SDL: nosuchdriver not available"}, {}, 0, false, false},
        // The SDL2-based library refuses an unknown audio driver in SDL_Init itself.
        {"an audio driver that does not exist", devices("dummy", "nosuchdriver"), true, false,
         {mixerVersionLine(), "Mix_OpenAudio error: No available audio device",
          "Error during sound init."},
         {"Couldn't initialize SDL: Audio target 'nosuchdriver' not available"}, {}, 0, false, false},
        // An audio file that cannot be written: the mixer fails on both SDL 1.2s.
        {"an audio device that does not open", unwritableDisk, true, false,
         {mixerVersionLine(), "Mix_OpenAudio error: " + noDiskSays, "Error during sound init."},
         {}, {}, 0, false, false},
        // The pointer is hidden after the mode was asked for, even though it failed.
        {"a display that refuses the mode", devices("dummy", "dummy"), true, true,
         {mixerVersionLine(), "Unable to set video mode: test display refuses every mode"}, {},
         modeAndPointer, 4, false, false},
        {"no font file", devices("dummy", "dummy"), false, false,
         {mixerVersionLine(), "Error loading font. " + noFontSays}, {},
         modeAndPointer, 4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChildResult r = runChild(
            {.env = c.env, .cwd = c.withFont ? folderWithFont() : makeTempDir()}, [&c] {
                seen::refuseMode = c.refuseMode;
                EXPECT_EQ(initGame(), 1) << "initGame's result";
                EXPECT_EQ(seen::calls, c.calls) << "display calls made";
                EXPECT_EQ(Mix_AllocateChannels(-1), c.mixingChannels) << "mixing channels";
                EXPECT_EQ(screen != nullptr, c.displaySet) << "screen " << screen;
                if (!c.calls.empty()) {
                    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "the pointer";
                }
                EXPECT_EQ(TTF_WasInit() != 0, c.fontLibrary) << "TTF_WasInit " << TTF_WasInit();
                EXPECT_EQ(font, nullptr) << "a font was opened";
            });
        EXPECT_EQ(r.lines, sdlIsCompat() && !c.compatLines.empty() ? c.compatLines : c.lines);
    }
}

TEST(StartUp, InterruptAndTerminateStillEndTheProcess)
{
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        ChildResult r = runChild({.env = devices("dummy", "dummy"), .cwd = folderWithFont(),
                                  .endsItself = true},
                                 [sig] {
                                     ASSERT_EQ(initGame(), 0) << "initGame failed";
                                     std::raise(sig);
                                     // Had SDL turned the signal into an event,
                                     // nobody would read it.
                                     SDL_Delay(100);
                                 });
        EXPECT_EQ(r.signal, sig) << "the child " << r.ending();
    }
}

TEST(StartUp, PrintVersion)
{
    ChildResult r = runChild({}, [] { printVersion(); });
    char line[80];
    std::snprintf(line, sizeof line, "Compiled with SDL version: %d.%d.%d\n", SDL_MAJOR_VERSION,
                  SDL_MINOR_VERSION, SDL_PATCHLEVEL);
    EXPECT_EQ(r.output, line);
}

TEST(Sound, MixerIsClosedWhenTheProcessEnds)
{
    // A start-up failure returns from main with the mixer open; the audio
    // thread must still be stopped before the libraries go. This handler is
    // registered first, so it runs last, after the mixer's own.
    ChildResult r = runChild({.env = devices("dummy", "dummy"), .endsItself = true}, [] {
        std::atexit([] {
            int frequency = 0, channels = 0;
            Uint16 format = 0;
            std::printf("mixer open at the end: %s\n",
                        Mix_QuerySpec(&frequency, &format, &channels) != 0 ? "yes" : "no");
        });
        ASSERT_GE(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(initSound(), 0) << "initSound failed";
        std::exit(1);
    });
    EXPECT_EQ(r.status, 1) << "the child " << r.ending();
    EXPECT_EQ(r.lines, (std::vector<std::string>{mixerVersionLine(), "mixer open at the end: no"}));
}

// The samples of a 440 Hz tone of `ms` milliseconds, 16-bit stereo at
// 44.1 kHz, equal on both channels, in a static buffer.
const std::vector<Sint16>& toneSamples(int ms)
{
    static std::vector<Sint16> samples;
    int frames = 44100 * ms / 1000;
    samples.assign(static_cast<size_t>(frames) * 2, 0);
    for (int i = 0; i < frames; ++i) {
        Sint16 v = static_cast<Sint16>(8000.0 * std::sin(2.0 * M_PI * 440.0 * i / 44100.0));
        samples[2 * i] = v;
        samples[2 * i + 1] = v;
    }
    return samples;
}

// That tone as a chunk of the open mixer; the chunk points into the buffer.
Mix_Chunk* tone(int ms)
{
    const std::vector<Sint16>& samples = toneSamples(ms);
    return Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<Sint16*>(samples.data())),
                             static_cast<Uint32>(samples.size() * sizeof(Sint16)));
}

TEST(Sound, PlayFailuresPrintTheirLine)
{
    ChildResult r = runChild({.env = devices("dummy", "dummy")}, [] {
        ASSERT_GE(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(initSound(), 0) << "initSound failed";
        SND_Data good = {255, 0, 0, tone(50), 1, 0};
        EXPECT_EQ(playSound(&good), 0) << "a sample on channel 1";
        std::puts("--");
        SND_Data badChannel = {255, 0, 90, tone(50), 9, 0};
        EXPECT_EQ(playSound(&badChannel), 1) << "channel 9 of 4";
        SND_Data noSample = {255, 0, 0, nullptr, 2, 0};
        EXPECT_EQ(playSound(&noSample), 1) << "no sample";
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    });
    std::vector<std::string> lines = r.lines;
    ASSERT_EQ(lines.size(), 4u) << r.output;
    EXPECT_EQ(lines[1], "--") << "a good play prints nothing";
    EXPECT_EQ(lines[2].rfind("Mix_SetPosition: ", 0), 0u) << lines[2];
    EXPECT_GT(lines[2].size(), std::string("Mix_SetPosition: ").size()) << "no error text";
    EXPECT_EQ(lines[3].rfind("Mix_PlayChannel: ", 0), 0u) << lines[3];
    EXPECT_GT(lines[3].size(), std::string("Mix_PlayChannel: ").size()) << "no error text";
}

struct Loudness {
    double left = 0;
    double right = 0;
    double total() const { return left + right; }
};

// Plays one effect of the 200 ms tone through the disk audio driver and sums
// what the mixer wrote on each channel.
Loudness heard(Uint8 volume, Uint8 distance, Sint16 angle, Sint32 loops = 0)
{
    std::string file = makeTempDir() + "/audio.raw";
    auto env = devices("dummy", "disk");
    env["SDL_DISKAUDIOFILE"] = file;
    env["SDL_DISKAUDIODELAY"] = "1";
    runChild({.env = env}, [=] {
        ASSERT_GE(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(initSound(), 0) << "initSound failed";
        SND_Data effect = {volume, distance, angle, tone(200), 1, loops};
        ASSERT_EQ(playSound(&effect), 0) << "playSound failed";
        const Uint32 deadline = SDL_GetTicks() + 20000;
        while (Mix_Playing(-1) > 0 && SDL_GetTicks() < deadline)
            SDL_Delay(10);
        EXPECT_EQ(Mix_Playing(-1), 0) << "channels still playing a 200 ms sample after 20 s, "
                                      << loops << " extra repetitions";
        Mix_CloseAudio();
        SDL_Quit();
    });
    Loudness loud;
    std::ifstream in(file, std::ios::binary);
    Sint16 frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
        loud.left += std::abs(frame[0]);
        loud.right += std::abs(frame[1]);
    }
    EXPECT_GT(loud.total(), 0.0) << "nothing was heard";
    return loud;
}

std::ostream& operator<<(std::ostream& out, const Loudness& l)
{
    return out << "left " << l.left << ", right " << l.right;
}

TEST(Sound, PositionedAsTheRecordSays)
{
    Loudness right = heard(255, 0, 90);
    EXPECT_GT(right.right, 1.5 * right.left) << "angle 90: " << right;
    Loudness left = heard(255, 0, 270);
    EXPECT_GT(left.left, 1.5 * left.right) << "angle 270: " << left;
    Loudness centre = heard(255, 0, 0);
    EXPECT_NEAR(centre.left, centre.right, 0.001 * centre.total()) << "angle 0: " << centre;

    // The menu's distance of 100 is quieter than the game's 0.
    Loudness far = heard(255, 100, 0);
    EXPECT_LT(far.total(), 0.8 * centre.total()) << "distance 100: " << far << "; 0: " << centre;
    EXPECT_NEAR(far.left, far.right, 0.01 * far.total()) << "distance 100: " << far;

    // 255 is past the mixer's scale and plays exactly as 128 does.
    Loudness full = heard(128, 0, 0);
    EXPECT_EQ(full.total(), centre.total()) << "volume 128: " << full << "; 255: " << centre;
}

TEST(Sound, PlaysAtTheRecordsVolumeAndAsOftenAsItsLoopsSay)
{
    // At full volume, centred and near, the mixer writes the tone unchanged.
    double once = 0;
    for (Sint16 s : toneSamples(200))
        once += std::abs(s);

    const struct {
        Uint8 volume;
        Sint32 loops;
        double times; // how much of the tone, at its own loudness, is heard
    } cases[] = {{128, 0, 1.0}, {64, 0, 0.5}, {32, 0, 0.25}, {128, 1, 2.0}, {64, 2, 1.5}};
    for (const auto& c : cases) {
        Loudness l = heard(c.volume, 0, 0, c.loops);
        EXPECT_NEAR(l.total(), c.times * once, 0.01 * once)
            << "volume " << int(c.volume) << " with " << c.loops << " extra repetitions: " << l
            << "; the tone played once at full volume sums to " << once;
    }
}

} // namespace
