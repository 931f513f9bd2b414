// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The doubles' key script and its runaway guard, and sound on the doubles'
// clock (doubles.h).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "child.h"
#include "doubles.h"
#include "fixtures.h"

namespace {

// The keys held at each of n readings of the keyboard.
std::vector<std::string> heldAtEachReading(int n)
{
    std::vector<std::string> held;
    for (int i = 0; i < n; ++i) {
        // Each call is one reading: the double runs the script's hook before it returns, so the
        // array already holds this reading's keys.
        Uint8* keys = SDL_GetKeyState(nullptr);
        std::vector<SDLKey> down;
        // Only these four keys are looked at, and their order here sets the order in the text: up
        // comes before return, hence "up+return".
        for (SDLKey k : {SDLK_UP, SDLK_DOWN, SDLK_RETURN, SDLK_ESCAPE})
            if (keys[k])
                down.push_back(k);
        held.push_back(fake::Script::names(down));
    }
    return held;
}

TEST(KeyScript, EachStepHoldsItsKeysForItsReadingsThenNothing)
{
    fake::reset();
    // Declared before the script, so it outlives the hook that refers to it.
    std::vector<long> seen;
    // The steps take 2 + 1 + 1 = 4 readings and the grace adds 3, so the six readings made below
    // stay clear of the guard.
    fake::Script script("steps", {{{SDLK_DOWN}, 2}, {{}, 1}, {{SDLK_UP, SDLK_RETURN}, 1}}, 3,
                        [&](long reading) {
                            seen.push_back(reading);
                            // Reading 5 is the first after the steps, so escape comes from the
                            // hook alone. Reading 6 shows "none" again because the script sets the
                            // keys afresh before it runs the hook.
                            if (reading == 5)
                                fake::keys[SDLK_ESCAPE] = 1;
                        });
    script.start();
    EXPECT_EQ(heldAtEachReading(6),
              (std::vector<std::string>{"down", "down", "none", "up+return", "escape", "none"}))
        << "the keys held at each reading";
    EXPECT_EQ(seen, (std::vector<long>{1, 2, 3, 4, 5, 6})) << "the readings the hook saw";
    EXPECT_EQ(script.readings(), 6) << "readings counted by the script";
    // The grace is not part of the length.
    EXPECT_EQ(script.length(), 4) << "readings the steps take";
    fake::reset();
}

TEST(KeyScript, RunawayGuardEndsTheRunNamingTheScriptAndItsLastStep)
{
    // Allowed: the steps' 3 readings and 2 more; the sixth is a runaway.
    for (int readings : {5, 6}) {
        SCOPED_TRACE(std::to_string(readings) + " readings");
        // The guard ends the whole process, so each count of readings runs in a child of its own.
        ChildResult r = runChild({.endsItself = true}, [readings] {
            dup2(1, 2); // the guard's message, into the captured output
            fake::reset();
            fake::Script script("menu: down twice", {{{}, 1}, {{SDLK_DOWN}, 2}}, 2);
            script.start();
            heldAtEachReading(readings);
            // Reached only if the guard let every reading pass. In the run of six it would add a
            // line to the output and fail the comparison below.
            std::puts("all readings made");
        });
        if (readings == 5) {
            EXPECT_TRUE(r.returned) << "a run within the script and its grace; the child "
                                    << r.ending() << ", printing:\n"
                                    << r.output;
        } else {
            EXPECT_EQ(r.status, 99) << "the guard's exit status; the child " << r.ending();
            // The steps end at reading 3, so reading 6 is 3 past the end, one more than the grace
            // of 2.
            EXPECT_EQ(r.lines,
                      std::vector<std::string>{
                          "key script \"menu: down twice\" ran away: still reading the keyboard at "
                          "reading 6, 3 readings after its end (its last step, step 2, holds down "
                          "for 2 readings; 2 more allowed)"})
                << "what the guard said";
        }
    }
}

// The mixer opened in a child, as the game opens it, on the dummy driver.
void openMixer()
{
    // A failed ASSERT leaves only this function, so the caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096), 0) << Mix_GetError();
    // Channels 0 to 3; the test plays on 1 and 3 and asks about 2.
    Mix_AllocateChannels(4);
}

TEST(SoundOnTheClock, AChannelPlaysForItsSamplesLengthOnTheDoublesClock)
{
    runChild({.env = {{"SDL_AUDIODRIVER", "dummy"}}}, [] {
        ASSERT_NO_FATAL_FAILURE(openMixer());
        // Loaded after the mixer is opened, since SDL_mixer converts a sample to the open device's
        // format.
        Mix_Chunk* chunk = loadWav(100, squareWave);
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        struct Case {
            const char* what;
            Uint32 start;
            int loops;
            int ticks;
            // The 100 ms sample times loops + 1, so one loop gives 200, unless the time limit
            // comes first.
            Uint32 silentAfter; // ms after the start
        } cases[] = {
            {"once", 1000, 0, -1, 100},
            {"once more", 1000, 1, -1, 200},
            {"cut short by its time limit", 1000, 0, 40, 40},
            {"across the wrap of the tick counter", 4294967246u, 0, -1, 100},
        };
        // The last case starts 50 ms before the 32-bit counter wraps, so its end falls at now = 50
        // and the check before it at 49.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Stops what the previous case played and puts the clock at 0, so the start time has
            // to be set after it and before the sample starts.
            fake::reset();
            fake::now = c.start;
            ASSERT_EQ(Mix_PlayChannelTimed(1, chunk, c.loops, c.ticks), 1) << Mix_GetError();
            fake::now = c.start + c.silentAfter - 1;
            EXPECT_EQ(Mix_Playing(-1), 1) << "channels playing 1 ms before the end";
            EXPECT_EQ(Mix_Playing(1), 1) << "channel 1, 1 ms before the end";
            EXPECT_EQ(Mix_Playing(2), 0) << "channel 2, never started";
            // The end itself already counts as silent: a channel plays from its start up to, but
            // not including, start + length.
            fake::now = c.start + c.silentAfter;
            EXPECT_EQ(Mix_Playing(-1), 0) << "channels playing at the end";
        }
        // A halted channel is silent at once.
        fake::reset();
        // Loops of -1 repeat without end and ticks of -1 set no time limit, so only the halt below
        // can silence the channel.
        ASSERT_EQ(Mix_PlayChannelTimed(3, chunk, -1, -1), 3) << Mix_GetError();
        fake::now = 1000000;
        EXPECT_EQ(Mix_Playing(3), 1) << "a sample that loops for ever, much later";
        Mix_HaltChannel(3);
        EXPECT_EQ(Mix_Playing(-1), 0) << "channels playing after Mix_HaltChannel";
        Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_Quit();
    });
}

} // namespace
