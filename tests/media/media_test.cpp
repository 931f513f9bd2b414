// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Media start-up and shutdown, and sound output, each run in a child process.
// Start-up is checked by what SDL, the mixer and the font library report
// once the program's own initGame has run, and by what the doubles saw it
// ask for (doubles.h).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "child.h"
#include "doubles.h"
#include "fixtures.h"
#include "init.h"
#include "library_text.h"
#include "lines.h"
#include "mixer_settings.h"
#include "sdl_flavour.h"
#include "sound.h"
#include "startup.h"

namespace {

std::string mixerVersionLine()
{
    char line[80];
    std::snprintf(line, sizeof line, "Compiled with SDL_mixer version: %d.%d.%d", MIX_MAJOR_VERSION,
                  MIX_MINOR_VERSION, MIX_PATCHLEVEL);
    return line;
}

std::map<std::string, std::string> devices(const std::string& video, const std::string& audio)
{
    return {{"SDL_VIDEODRIVER", video}, {"SDL_AUDIODRIVER", audio}, {"DISPLAY", unset}};
}

// In a child: the media started as every test starts them (startup.h), at
// the display's own depth; start-up must print only the mixer's version line.
void startInChild()
{
    std::string printed;
    ASSERT_EQ(startMedia({.screen32 = false, .printed = &printed}), "")
        << "the media did not start";
    EXPECT_EQ(printed, mixerVersionLine() + "\n") << "what start-up printed";
}

// What a start-up child runs in: the source tree, which holds the font.
const ChildSetup startUp = {.env = devices("dummy", "dummy"), .cwd = QUORVEL_SOURCE_DIR};

TEST(StartUp, SdlRunsAudioAndVideoOnly)
{
    runChild(startUp, [] {
        ASSERT_NO_FATAL_FAILURE(startInChild());
        Uint32 running = SDL_WasInit(SDL_INIT_EVERYTHING);
        EXPECT_TRUE(running & SDL_INIT_AUDIO) << "SDL_WasInit " << running;
        EXPECT_TRUE(running & SDL_INIT_VIDEO) << "SDL_WasInit " << running;
        EXPECT_EQ(running & (SDL_INIT_TIMER | SDL_INIT_JOYSTICK | SDL_INIT_CDROM), 0u)
            << "SDL_WasInit " << running << ": a subsystem nobody asked for";
    });
}

TEST(StartUp, DisplayIsA320By240SoftwareSurfaceAtTheDisplaysDepthWithThePointerHidden)
{
    runChild(startUp, [] {
        ASSERT_NO_FATAL_FAILURE(startInChild());
        ASSERT_EQ(fake::modes.size(), 1u) << "video modes asked for";
        const fake::Mode& mode = fake::modes[0];
        EXPECT_EQ(SDL_GetVideoSurface(), screen) << "screen is not SDL's display surface";
        EXPECT_EQ(screen->w, 320) << "display width";
        EXPECT_EQ(screen->h, 240) << "display height";
        // The display's own depth: 8 bits on classic SDL's dummy driver, 32 on
        // the SDL2-based one's, whatever the X server has under x11.
        EXPECT_EQ(int{screen->format->BitsPerPixel}, mode.displayBpp)
            << "bits per pixel of the display surface, and of the display before the mode was set";
        // Neither library marks a hardware or double-buffered surface it
        // cannot give, so the request itself is checked for those.
        const Uint32 notSoftware = SDL_HWSURFACE | SDL_DOUBLEBUF | SDL_FULLSCREEN;
        EXPECT_EQ(screen->flags & notSoftware, 0u) << "display surface flags " << screen->flags;
        EXPECT_EQ(mode.flags & notSoftware, 0u)
            << "SDL_SetVideoMode was asked for flags " << mode.flags;
        EXPECT_EQ(mode.w, 320) << "the width asked of SDL_SetVideoMode";
        EXPECT_EQ(mode.h, 240) << "the height asked of SDL_SetVideoMode";
        EXPECT_EQ(mode.bpp, 0) << "the depth asked of SDL_SetVideoMode (0: the display's)";
        EXPECT_EQ(mode.cursor, SDL_ENABLE) << "the pointer before start-up set the mode";
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "the pointer after start-up";
    });
}

TEST(StartUp, MixerPlays44100HzSigned16BitStereoIn4096FrameChunksOnFourChannels)
{
    runChild(startUp, [] {
        ASSERT_NO_FATAL_FAILURE(startInChild());
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0) << "the mixer is not open";
        EXPECT_EQ(frequency, gameMixer.frequency) << "mixer frequency";
        EXPECT_EQ(format, gameMixer.format) << "mixer sample format";
        EXPECT_EQ(channels, gameMixer.outputs) << "mixer output channels";
        EXPECT_EQ(Mix_AllocateChannels(-1), gameMixer.mixingChannels) << "mixing channels";

        // Each pass of the mixer fills one chunk; a post-mix effect is
        // handed all of it: 4096 frames of 2 channels of 2 bytes.
        static std::atomic<int> handed{0};
        Mix_SetPostMix([](void*, Uint8*, int length) { handed = length; }, nullptr);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (handed == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Mix_SetPostMix(nullptr, nullptr);
        EXPECT_EQ(handed, gameMixer.chunkFrames * 2 * 2)
            << "bytes in one mixed chunk (0: the mixer never ran)";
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
const FontSize fontAt[] = {{14, 15, 70, 15}, {15, 16, 80, 16}, {16, 17, 80, 17}};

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
    EXPECT_EQ(got.height, want.height)
        << what << ": height, expected that of " << want.points << " pt";
    EXPECT_EQ(got.digitsWidth, want.digitsWidth)
        << what << ": width of the digits, expected that at " << want.points << " pt";
    EXPECT_EQ(got.digitsHeight, want.digitsHeight)
        << what << ": height of the digits, expected that at " << want.points << " pt";
}

TEST(StartUp, ScoreFontIsOpenAt15Points)
{
    runChild(startUp, [] {
        ASSERT_NO_FATAL_FAILURE(startInChild());
        EXPECT_NE(TTF_WasInit(), 0) << "the font library is not running";
        expectSize(measured(font, gameFontPoints), fontAt[1], "the program's font");
        // The measurements tell the neighbouring sizes apart.
        for (const FontSize& want : fontAt) {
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
    ChildResult r = runChild(startUp, [] {
        ASSERT_NO_FATAL_FAILURE(startInChild());
        fake::calls.clear();
        fake::echoCalls = true;
        quitGame();
        fake::echoCalls = false;
        EXPECT_EQ(fake::calls, (std::vector<std::string>{"Mix_CloseAudio", "SDL_Quit", "TTF_Quit"}))
            << "the shutdown calls, in order";
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 0) << "the mixer is still open";
        EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u) << "SDL subsystems still running";
        EXPECT_EQ(TTF_WasInit(), 0) << "the font library is still running";
    });
    EXPECT_EQ(r.lines, (std::vector<std::string>{"call: Mix_CloseAudio", "call: SDL_Quit",
                                                 "call: TTF_Quit", kShutDown}))
        << "what quitGame printed, with the shutdown calls as they were made";
}

// What a library says (library_text.h), asked in a child with `env`, in `cwd`.
std::string librarySays(const std::map<std::string, std::string>& env, const std::string& cwd,
                        const std::function<std::string()>& ask)
{
    ChildResult r =
        runChild({.env = env, .cwd = cwd}, [&ask] { std::printf("%s\n", ask().c_str()); });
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
        {"no video device",
         devices("nosuchdriver", "dummy"),
         true,
         false,
         {"Couldn't initialize SDL: No available video device"},
         {"Couldn't initialize SDL: nosuchdriver not available"},
         {},
         0,
         false,
         false},
        // The SDL2-based library refuses an unknown audio driver in SDL_Init itself.
        {"an audio driver that does not exist",
         devices("dummy", "nosuchdriver"),
         true,
         false,
         {mixerVersionLine(), "Mix_OpenAudio error: No available audio device",
          "Error during sound init."},
         {"Couldn't initialize SDL: Audio target 'nosuchdriver' not available"},
         {},
         0,
         false,
         false},
        // An audio file that cannot be written: the mixer fails on both SDL 1.2s.
        {"an audio device that does not open",
         unwritableDisk,
         true,
         false,
         {mixerVersionLine(), "Mix_OpenAudio error: " + noDiskSays, "Error during sound init."},
         {},
         {},
         0,
         false,
         false},
        // The pointer is hidden after the mode was asked for, even though it failed.
        {"a display that refuses the mode",
         devices("dummy", "dummy"),
         true,
         true,
         {mixerVersionLine(), "Unable to set video mode: the test refuses every video mode"},
         {},
         modeAndPointer,
         4,
         false,
         false},
        {"no font file",
         devices("dummy", "dummy"),
         false,
         false,
         {mixerVersionLine(), "Error loading font. " + noFontSays},
         {},
         modeAndPointer,
         4,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChildResult r =
            runChild({.env = c.env, .cwd = c.withFont ? QUORVEL_SOURCE_DIR : makeTempDir()}, [&c] {
                fake::refuseModes = c.refuseMode;
                EXPECT_EQ(initGame(), 1) << "initGame's result";
                EXPECT_EQ(fake::calls, c.calls) << "display calls made";
                EXPECT_EQ(Mix_AllocateChannels(-1), c.mixingChannels) << "mixing channels";
                EXPECT_EQ(screen != nullptr, c.displaySet) << "screen " << screen;
                if (!c.calls.empty()) {
                    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "the pointer";
                }
                EXPECT_EQ(TTF_WasInit() != 0, c.fontLibrary) << "TTF_WasInit " << TTF_WasInit();
                EXPECT_EQ(font, nullptr) << "a font was opened";
            });
        EXPECT_EQ(r.lines, sdlIsCompat() && !c.compatLines.empty() ? c.compatLines : c.lines)
            << "what initGame printed";
    }
}

TEST(StartUp, InterruptAndTerminateStillEndTheProcess)
{
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        ChildSetup setup = startUp;
        setup.endsItself = true;
        ChildResult r = runChild(setup, [sig] {
            ASSERT_NO_FATAL_FAILURE(startInChild());
            std::raise(sig);
            // Had SDL turned the signal into an event, nobody would read it.
            fake::realTime = true;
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
    EXPECT_EQ(r.output, line) << "what printVersion printed";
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
    EXPECT_EQ(r.lines, (std::vector<std::string>{mixerVersionLine(), "mixer open at the end: no"}))
        << "what the child printed, the exit handler's line last";
}

// A 440 Hz tone of ms milliseconds (fixtures.h) in the open mixer.
Mix_Chunk* tone(int ms)
{
    Mix_Chunk* chunk = loadWav(ms, tone440);
    EXPECT_NE(chunk, nullptr) << "loading a tone of " << ms << " ms: " << Mix_GetError();
    return chunk;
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
    EXPECT_EQ(lines[2].rfind("Mix_SetPosition: ", 0), 0u) << "the line for channel 9: " << lines[2];
    EXPECT_GT(lines[2].size(), std::string("Mix_SetPosition: ").size()) << "no error text";
    EXPECT_EQ(lines[3].rfind("Mix_PlayChannel: ", 0), 0u) << "the line for no sample: " << lines[3];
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
        // What the real mixer writes, in real time.
        fake::realTime = true;
        const Uint32 deadline = SDL_GetTicks() + 20000;
        while (Mix_Playing(-1) > 0 && SDL_GetTicks() < deadline)
            SDL_Delay(10);
        EXPECT_EQ(Mix_Playing(-1), 0) << "channels still playing a 200 ms sample after 20 s, "
                                      << loops << " extra repetitions";
        Mix_CloseAudio();
        SDL_Quit();
    });
    // The driver writes the device's format, the game's signed 16-bit
    // little-endian stereo, whatever the machine's byte order: each sample
    // is read as such (a big-endian machine would otherwise hear noise).
    Loudness loud;
    std::ifstream in(file, std::ios::binary);
    unsigned char frame[4];
    auto sample = [&frame](int at) {
        return static_cast<Sint16>(static_cast<Uint16>(frame[at] | frame[at + 1] << 8));
    };
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
        loud.left += std::abs(sample(0));
        loud.right += std::abs(sample(2));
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
    // At full volume, centred and near, the mixer writes the tone unchanged,
    // the same on both channels.
    double once = 0;
    for (int frame = 0; frame < wavFrames(200); ++frame)
        once += 2 * std::abs(tone440(frame));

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
