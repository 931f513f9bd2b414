// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Media start-up and shutdown, and sound output, each run in a child process.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "child.h"
#include "init.h"
#include "sdl_flavour.h"
#include "sound.h"

// The start-up test below can make SDL_SetVideoMode fail and watch the
// pointer being hidden; otherwise both calls go straight to SDL.
static bool failVideoMode = false;
static int cursorCallsBeforeModeTest = -1;
static int cursorCalls = 0;

extern "C" {
SDL_Surface* __real_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags);
int __real_SDL_ShowCursor(int toggle);

SDL_Surface* __wrap_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags)
{
    if (failVideoMode) {
        SDL_SetError("test display refuses every mode");
        cursorCallsBeforeModeTest = cursorCalls;
        return nullptr;
    }
    return __real_SDL_SetVideoMode(w, h, bpp, flags);
}

int __wrap_SDL_ShowCursor(int toggle)
{
    ++cursorCalls;
    return __real_SDL_ShowCursor(toggle);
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
    EXPECT_EQ(mkdir(img.c_str(), 0700), 0);
    EXPECT_EQ(symlink(QUORVEL_FONT, (img + "/hyperfont.ttf").c_str()), 0);
    return dir;
}

std::map<std::string, std::string> devices(const std::string& video, const std::string& audio)
{
    return {{"SDL_VIDEODRIVER", video}, {"SDL_AUDIODRIVER", audio}, {"DISPLAY", kUnset}};
}

// initGame's result, plus 10 when a display was set and 20 when the font opened.
int startUpState()
{
    int rc = initGame();
    return rc + (screen ? 10 : 0) + (font ? 20 : 0);
}

TEST(StartUp, Succeeds)
{
    ChildResult r = runInChild(devices("dummy", "dummy"), folderWithFont(), [] {
        int rc = startUpState();
        if (screen && (screen->w != 320 || screen->h != 240))
            rc += 100;
        if (!(SDL_WasInit(SDL_INIT_EVERYTHING) & SDL_INIT_AUDIO) ||
            !(SDL_WasInit(SDL_INIT_EVERYTHING) & SDL_INIT_VIDEO))
            rc += 100;
        if (SDL_WasInit(SDL_INIT_EVERYTHING) & (SDL_INIT_TIMER | SDL_INIT_JOYSTICK))
            rc += 100;
        if (Mix_AllocateChannels(-1) != 4)
            rc += 100;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        if (freq != 44100 || format != AUDIO_S16LSB || channels != 2)
            rc += 100;
        return rc;
    });
    EXPECT_EQ(r.status, 30); // 0 from initGame, a display and the font
    EXPECT_EQ(r.lines, std::vector<std::string>{mixerVersionLine()});
}

TEST(StartUp, InterruptAndTerminateStillEndTheProcess)
{
    for (int sig : {SIGINT, SIGTERM}) {
        ChildResult r = runInChild(devices("dummy", "dummy"), folderWithFont(), [sig] {
            if (initGame() != 0)
                return 1;
            std::raise(sig);
            SDL_Delay(100);
            return 0; // the signal was turned into an event nobody reads
        });
        EXPECT_EQ(r.status, -1) << "signal " << sig << " did not end the process";
    }
}

TEST(StartUp, QuitGameSaysSoOnce)
{
    ChildResult r = runInChild(devices("dummy", "dummy"), folderWithFont(), [] {
        if (initGame() != 0)
            return 1;
        quitGame();
        return SDL_WasInit(SDL_INIT_EVERYTHING) == 0 && TTF_WasInit() == 0 ? 0 : 2;
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{mixerVersionLine(),
                                        "SDL, SDL_mixer, and TTF have been shut down."}));
}

TEST(StartUp, FontMissing)
{
    ChildResult r = runInChild(devices("dummy", "dummy"), makeTempDir(), startUpState);
    EXPECT_EQ(r.status, 11); // failed, with the display set and no font
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{mixerVersionLine(),
                                        "Error loading font. Couldn't open img/hyperfont.ttf"}));
}

TEST(StartUp, NoAudioDevice)
{
    // An audio file that cannot be written: the mixer fails on both SDL 1.2s.
    auto env = devices("dummy", "disk");
    env["SDL_DISKAUDIOFILE"] = "/nonexistent/quorvel/audio.raw";
    ChildResult r = runInChild(env, folderWithFont(), startUpState);
    EXPECT_EQ(r.status, 1); // no display mode set, no font opened
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{mixerVersionLine(),
                                        "Mix_OpenAudio error: Couldn't open "
                                        "/nonexistent/quorvel/audio.raw",
                                        "Error during sound init."}));
}

TEST(StartUp, AudioDriverThatDoesNotExist)
{
    ChildResult r = runInChild(devices("dummy", "nosuchdriver"), folderWithFont(), startUpState);
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> lines = r.lines;
    if (sdlIsCompat()) {
        // The SDL2-based library refuses the driver in SDL_Init itself.
        EXPECT_EQ(lines, std::vector<std::string>{
                             "Couldn't initialize SDL: Audio target 'nosuchdriver' not available"});
    } else {
        EXPECT_EQ(lines, (std::vector<std::string>{mixerVersionLine(),
                                                   "Mix_OpenAudio error: No available audio device",
                                                   "Error during sound init."}));
    }
}

TEST(StartUp, NoVideoDevice)
{
    ChildResult r = runInChild(devices("nosuchdriver", "dummy"), folderWithFont(), startUpState);
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> lines = r.lines;
    ASSERT_EQ(lines.size(), 1u) << r.output;
    EXPECT_EQ(lines[0], sdlIsCompat() ? "Couldn't initialize SDL: nosuchdriver not available"
                                    : "Couldn't initialize SDL: No available video device");
}

TEST(StartUp, DisplayRefusesTheMode)
{
    ChildResult r = runInChild(devices("dummy", "dummy"), folderWithFont(), [] {
        failVideoMode = true;
        int rc = startUpState();
        // The pointer is hidden after the mode was asked for, even though it failed.
        if (cursorCallsBeforeModeTest != 0 || cursorCalls != 1)
            rc += 100;
        return rc;
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{
                  mixerVersionLine(), "Unable to set video mode: test display refuses every mode"}));
}

TEST(StartUp, PrintVersion)
{
    ChildResult r = runInChild({}, "", [] {
        printVersion();
        return 0;
    });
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
    ChildResult r = runInChild(devices("dummy", "dummy"), "", [] {
        std::atexit([] {
            int frequency = 0, channels = 0;
            Uint16 format = 0;
            std::_Exit(Mix_QuerySpec(&frequency, &format, &channels) == 0 ? 0 : 7);
        });
        if (SDL_Init(SDL_INIT_AUDIO) < 0 || initSound() != 0)
            return 50;
        std::exit(1);
        return 0;
    });
    EXPECT_EQ(r.status, 0);
}

// A 440 Hz tone of `ms` milliseconds, 16-bit stereo at 44.1 kHz, equal on
// both channels. The chunk points into the static buffer.
Mix_Chunk* tone(int ms)
{
    static std::vector<Sint16> samples;
    int frames = 44100 * ms / 1000;
    samples.assign(static_cast<size_t>(frames) * 2, 0);
    for (int i = 0; i < frames; ++i) {
        Sint16 v = static_cast<Sint16>(8000.0 * std::sin(2.0 * M_PI * 440.0 * i / 44100.0));
        samples[2 * i] = v;
        samples[2 * i + 1] = v;
    }
    return Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()),
                             static_cast<Uint32>(samples.size() * sizeof(Sint16)));
}

TEST(Sound, PlayFailuresPrintTheirLine)
{
    ChildResult r = runInChild(devices("dummy", "dummy"), "", [] {
        if (SDL_Init(SDL_INIT_AUDIO) < 0 || initSound() != 0)
            return 50;
        int rc = 0;
        SND_Data good = {255, 0, 0, tone(50), 1, 0};
        if (playSound(&good) != 0)
            rc += 1;
        std::puts("--");
        SND_Data badChannel = {255, 0, 90, tone(50), 9, 0};
        if (playSound(&badChannel) != 1)
            rc += 2;
        SND_Data noSample = {255, 0, 0, nullptr, 2, 0};
        if (playSound(&noSample) != 1)
            rc += 4;
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        return rc;
    });
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> lines = r.lines;
    ASSERT_EQ(lines.size(), 4u) << r.output;
    EXPECT_EQ(lines[1], "--"); // a good play prints nothing
    EXPECT_EQ(lines[2].rfind("Mix_SetPosition: ", 0), 0u) << lines[2];
    EXPECT_GT(lines[2].size(), std::string("Mix_SetPosition: ").size());
    EXPECT_EQ(lines[3].rfind("Mix_PlayChannel: ", 0), 0u) << lines[3];
    EXPECT_GT(lines[3].size(), std::string("Mix_PlayChannel: ").size());
}

struct Loudness {
    double left = 0;
    double right = 0;
    double total() const { return left + right; }
};

// Plays one effect through the disk audio driver and sums what the mixer
// wrote on each channel.
Loudness heard(Uint8 volume, Uint8 distance, Sint16 angle)
{
    std::string file = makeTempDir() + "/audio.raw";
    auto env = devices("dummy", "disk");
    env["SDL_DISKAUDIOFILE"] = file;
    env["SDL_DISKAUDIODELAY"] = "1";
    ChildResult r = runInChild(env, "", [=] {
        if (SDL_Init(SDL_INIT_AUDIO) < 0 || initSound() != 0)
            return 50;
        SND_Data effect = {volume, distance, angle, tone(200), 1, 0};
        if (playSound(&effect) != 0)
            return 51;
        for (int i = 0; i < 500 && Mix_Playing(-1) > 0; ++i)
            SDL_Delay(10);
        int rc = Mix_Playing(-1) > 0 ? 52 : 0;
        Mix_CloseAudio();
        SDL_Quit();
        return rc;
    });
    EXPECT_EQ(r.status, 0) << r.output;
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

TEST(Sound, PositionedAsTheRecordSays)
{
    Loudness right = heard(255, 0, 90);
    EXPECT_GT(right.right, 1.5 * right.left);
    Loudness left = heard(255, 0, 270);
    EXPECT_GT(left.left, 1.5 * left.right);
    Loudness centre = heard(255, 0, 0);
    EXPECT_NEAR(centre.left, centre.right, 0.001 * centre.total());

    // The menu's distance of 100 is quieter than the game's 0.
    Loudness far = heard(255, 100, 0);
    EXPECT_LT(far.total(), 0.8 * centre.total());
    EXPECT_NEAR(far.left, far.right, 0.01 * far.total());

    // 255 is past the mixer's scale and plays exactly as 128 does.
    Loudness full = heard(128, 0, 0);
    EXPECT_EQ(full.total(), centre.total());
}

} // namespace
