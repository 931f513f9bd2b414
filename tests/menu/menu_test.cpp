// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The main menu on a dummy 32-bit display, with fixture pictures and a
// fixture sound in a folder of its own, driven by a scripted keyboard.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "child.h"
#include "doubles.h"
#include "frame.h"
#include "fixtures.h"
#include "init.h"
#include "lines.h"
#include "menu.h"
#include "menu_failures.h"
#include "pixels.h"
#include "sound.h"
#include "startup.h"
#include "suite_setup.h"

// ---------------------------------------------------------------------------
// The keyboard: one key set of a script for each pass of the menu, through
// the key script of the doubles (doubles.h), which fails a menu that asks
// for a pass more than its script has.

namespace {

using Keys = std::vector<SDLKey>;

std::unique_ptr<fake::Script> script;

// Passes of the menu so far: each asks for the key state once.
size_t passes()
{
    return static_cast<size_t>(fake::keyReads);
}

// Hands out keys[n] at pass n; hook, if set, is called as pass n (from 0)
// asks for its keys, before the script sets them.
void play(const std::string& name, const std::vector<Keys>& keys,
          std::function<void(size_t)> hook = nullptr)
{
    fake::reset();
    std::vector<fake::Step> steps;
    for (const Keys& k : keys)
        steps.push_back({k, 1});
    script = std::make_unique<fake::Script>("menu: " + name, steps);
    script->start();
    if (hook) {
        auto scripted = fake::onKeyRead;
        fake::onKeyRead = [hook, scripted] {
            hook(passes() - 1);
            scripted();
        };
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Fixtures (fixtures.h): the colour of every pixel says which picture and
// which pixel it came from, so a screen can be checked against what should
// be on it.

namespace {

const int optsPictureW = menuStripsW;
const int optsPictureH = menuStripsH;

const std::function<Rgb(int, int)> bgPixel = coded(menuBackground);
const std::function<Rgb(int, int)> optsPixel = coded(menuStrips);

// A folder with the menu's fixtures, less the one named in `leaveOut`.
std::string menuFolder(const std::string& leaveOut = "")
{
    std::string dir = makeTempDir();
    writeMenuFixtures(dir, leaveOut);
    return dir;
}

struct Area {
    int x, y, w, h;
    bool has(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Where the highlight of each entry goes on the screen, and the row of the
// strip it starts from.
Area highlightArea(int entry, int optsW = optsPictureW, int optsH = optsPictureH)
{
    int y = 78 + 33 * entry;
    int h = entry == 2 ? optsH - 66 : 16;
    return {63, y, std::min(optsW, 320 - 63), h};
}

// Checks the whole screen: the background, with the strips of `entries`
// (highlight areas) on top of it and the rectangle `poisoned` in magenta.
// Returns "" or a description of the wrong pixels (pixels.h).
std::string screenDiff(std::initializer_list<int> entries, Area poisoned = {0, 0, 0, 0})
{
    return pixelDifference(screen, [&](int x, int y) {
        Rgb want = bgPixel(x, y);
        for (int e : entries) {
            Area a = highlightArea(e);
            if (a.has(x, y))
                want = optsPixel(x - 63, 33 * e + (y - a.y));
        }
        if (poisoned.has(x, y))
            want = {255, 0, 255};
        return want;
    });
}

void fill(Area a, Uint8 r, Uint8 g, Uint8 b)
{
    SDL_Rect rect = {static_cast<Sint16>(a.x), static_cast<Sint16>(a.y), static_cast<Uint16>(a.w),
                     static_cast<Uint16>(a.h)};
    SDL_FillRect(screen, &rect, SDL_MapRGB(screen->format, r, g, b));
}

void expectRect(const SDL_Rect& r, Area a, const char* what)
{
    EXPECT_EQ(r.x, a.x) << what << ": x";
    EXPECT_EQ(r.y, a.y) << what << ": y";
    EXPECT_EQ(r.w, a.w) << what << ": w";
    EXPECT_EQ(r.h, a.h) << what << ": h";
}

class MenuTest : public ::testing::Test {
protected:
    // The media as the program opens them (startup.h), in a folder of the
    // menu's fixtures. Only these tests open them in the test process: the
    // others run the menu or the whole program in a child, which opens its
    // own.
    static void SetUpTestSuite()
    {
        shared.run([] {
            ASSERT_EQ(startMedia(), "") << "the media did not start";
            ASSERT_EQ(chdir(menuFolder().c_str()), 0) << "entering the menu's fixture folder";
        });
    }
    static void TearDownTestSuite() { stopMedia(); }
    static SuiteSetUp shared;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(shared.check());
        numPlayers = 2;
        quitFlag = 0;
        ballType = 0;
        closeRequested = false;
    }

    // Runs showMenu; returns its result and leaves its output in `out`.
    int runMenu()
    {
        int rc = -1;
        out = captureOutput([&] { rc = showMenu(); });
        return rc;
    }

    std::string out;
};

SuiteSetUp MenuTest::shared;

// ---------------------------------------------------------------------------
// Keys: which entry gets chosen, after how many passes.

struct KeyCase {
    const char* name;
    std::vector<Keys> keys;
    int numPlayers; // what the chosen entry sets
    int ballType = 0;
};

const KeyCase keyCases[] = {
    {"return at once chooses one player", {{SDLK_RETURN}}, 1},
    {"left ctrl at once chooses one player", {{SDLK_LCTRL}}, 1},
    {"down held at opening is ignored", {{SDLK_DOWN}, {SDLK_DOWN}, {SDLK_RETURN}}, 1},
    {"up held at opening is ignored", {{SDLK_UP}, {SDLK_UP}, {SDLK_RETURN}}, 1},
    {"down after letting go moves", {{SDLK_DOWN}, {}, {SDLK_DOWN}, {SDLK_RETURN}}, 2},
    {"held down moves once", {{}, {SDLK_DOWN}, {SDLK_DOWN}, {SDLK_DOWN}, {SDLK_RETURN}}, 2},
    {"down straight to up does not move again",
     {{}, {SDLK_DOWN}, {SDLK_UP}, {SDLK_UP}, {SDLK_RETURN}},
     2},
    {"up from the first entry reaches quit", {{}, {SDLK_UP}, {SDLK_LCTRL}}, 0},
    {"up twice reaches two players", {{}, {SDLK_UP}, {}, {SDLK_UP}, {SDLK_RETURN}}, 2},
    {"down twice reaches quit", {{}, {SDLK_DOWN}, {}, {SDLK_DOWN}, {SDLK_RETURN}}, 0},
    {"down from quit wraps to one player",
     {{}, {SDLK_DOWN}, {}, {SDLK_DOWN}, {}, {SDLK_DOWN}, {SDLK_RETURN}},
     1},
    {"up and down together move down", {{}, {SDLK_UP, SDLK_DOWN}, {SDLK_RETURN}}, 2},
    {"choose and move in one pass takes the entry before the move",
     {{}, {SDLK_DOWN, SDLK_RETURN}},
     1},
    {"escape does nothing", {{SDLK_ESCAPE}, {SDLK_ESCAPE}, {SDLK_RETURN}}, 1},
    {"tab does not move the highlight", {{}, {SDLK_TAB}, {}, {SDLK_TAB}, {SDLK_RETURN}}, 1, 2},
};

TEST_F(MenuTest, KeysChooseTheHighlightedEntry)
{
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(c.name);
        play(c.name, c.keys);
        numPlayers = 7;
        ballType = 0;
        const fake::Counts before = fake::counts;
        EXPECT_EQ(runMenu(), 0) << "showMenu's result";
        // Its two pictures and its sample, each freed once.
        EXPECT_EQ(fake::counts.surfacesMade - before.surfacesMade, 2) << "pictures loaded";
        EXPECT_EQ(fake::counts.surfacesFreed - before.surfacesFreed, 2) << "pictures freed";
        EXPECT_EQ(fake::counts.chunksMade - before.chunksMade, 1) << "samples loaded";
        EXPECT_EQ(fake::counts.chunksFreed - before.chunksFreed, 1) << "samples freed";
        EXPECT_EQ(fake::counts.strayFrees, before.strayFrees) << "frees of what was not live";
        EXPECT_EQ(numPlayers, c.numPlayers) << "numPlayers from the chosen entry";
        EXPECT_EQ(quitFlag, 1) << "quitFlag after a choice";
        EXPECT_EQ(passes(), c.keys.size()) << "passes: the menu ends in the choosing pass";
        EXPECT_EQ(ballType, c.ballType) << "ballType";
        EXPECT_EQ(splitLines(out), (std::vector<std::string>{kShowingMenu, kExitingMenu}))
            << "standard output";
        EXPECT_EQ(bgMenu, nullptr) << "the background after the menu";
        EXPECT_EQ(menuOpts, nullptr) << "the highlight strips after the menu";
    }
}

TEST_F(MenuTest, TabCountsEveryPassItIsHeld)
{
    struct {
        int start;
        std::vector<Keys> keys;
        int end;
    } cases[] = {
        {0, {{SDLK_TAB}, {SDLK_TAB}, {SDLK_RETURN}}, 2},
        {1, {{SDLK_TAB}, {SDLK_TAB}, {SDLK_TAB, SDLK_RETURN}}, 0}, // the choosing pass counts
        {3, {{SDLK_TAB, SDLK_RETURN}}, 0},                         // 3 wraps to 0
        {2, {{SDLK_TAB}, {}, {SDLK_TAB}, {SDLK_TAB}, {SDLK_TAB}, {SDLK_TAB}, {SDLK_RETURN}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        play("Tab from ball style " + std::to_string(c.start), c.keys);
        ballType = c.start;
        EXPECT_EQ(runMenu(), 0) << "showMenu's result";
        EXPECT_EQ(ballType, c.end) << "ballType after Tab";
        EXPECT_EQ(numPlayers, 1) << "numPlayers: the first entry";
        EXPECT_EQ(passes(), c.keys.size()) << "passes";
    }
}

TEST_F(MenuTest, EveryMenuStartsOnTheFirstEntry)
{
    play("the first menu", {{}, {SDLK_DOWN}, {SDLK_RETURN}});
    runMenu();
    EXPECT_EQ(numPlayers, 2) << "numPlayers from the first menu";
    // Down still held from before: the latch starts set again.
    play("the second menu", {{SDLK_DOWN}, {SDLK_DOWN, SDLK_RETURN}});
    runMenu();
    EXPECT_EQ(numPlayers, 1) << "numPlayers from the second menu: its first entry";
    EXPECT_EQ(passes(), 2u) << "passes of the second menu";
}

// ---------------------------------------------------------------------------
// A request to close the window.

struct CloseCase {
    const char* what;
    size_t pushedIn; // the pass whose key reading pushes the request: the next pass sees it
    std::vector<Keys> keys;
    std::vector<int> plays; // move sounds started, by channel
};

TEST_F(MenuTest, AWindowCloseRequestDoesWhatTheQuitEntryDoes)
{
    const CloseCase cases[] = {
        {"in the second pass", 0, {{}, {}}, {}},
        // Return chooses one player in the same pass; the close wins.
        {"with Return held", 0, {{}, {SDLK_RETURN}}, {}},
        // The move of the pass before still happened, with its sound.
        {"after a move", 1, {{}, {SDLK_DOWN}, {}}, {2}},
        // Escape does nothing, then the close ends the menu.
        {"after Escape", 1, {{SDLK_ESCAPE}, {SDLK_ESCAPE}, {}}, {}},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        closeRequested = false;
        int pending = -1;
        play(std::string("a close request ") + c.what, c.keys, [&](size_t pass) {
            if (pass == c.pushedIn) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
            if (pass == c.pushedIn + 1)
                pending = SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_ALLEVENTS);
        });
        EXPECT_EQ(runMenu(), 0) << "showMenu's result";
        EXPECT_EQ(numPlayers, 0) << "numPlayers: the quit entry's";
        EXPECT_EQ(quitFlag, 1) << "quitFlag: an entry chosen";
        EXPECT_TRUE(closeRequested) << "closeRequested";
        EXPECT_EQ(passes(), c.keys.size()) << "passes: the request ends the pass after it";
        EXPECT_EQ(fake::flips, static_cast<int>(c.keys.size())) << "flips: every pass shown";
        EXPECT_EQ(pending, 0) << "events left in the queue by the pass that saw the request";
        std::vector<int> channels;
        for (const fake::Play& p : fake::plays)
            channels.push_back(p.channel);
        EXPECT_EQ(channels, c.plays) << "move sounds started, by channel";
        EXPECT_EQ(splitLines(out), (std::vector<std::string>{kShowingMenu, kExitingMenu}))
            << "the menu's lines";
    }
}

TEST_F(MenuTest, AWindowCloseRequestBeforeTheMenuQuitsItWithoutDrawing)
{
    // A sound of the game before still plays: the menu waits for it.
    ASSERT_EQ(writeWav("long.wav", 250, silence, 2), "") << "the 250 ms sound";
    Mix_Chunk* longSound = Mix_LoadWAV("long.wav");
    ASSERT_NE(longSound, nullptr) << "loading the 250 ms sound";
    // Noted by the game (a frame saw it), or still in the queue (it came
    // during the end screen's hold, which reads no event).
    for (bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "the request in the queue" : "the request noted by the game");
        play("no pass", {});
        if (queued) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            ASSERT_EQ(SDL_PushEvent(&quit), 0) << "pushing the close request";
        } else {
            closeRequested = true;
        }
        ASSERT_NE(Mix_PlayChannel(1, longSound, 0), -1) << "playing the 250 ms sound";
        fake::recordBlits = true;
        fake::recordFrees = true;
        EXPECT_EQ(runMenu(), 0) << "showMenu's result";
        EXPECT_EQ(numPlayers, 0) << "numPlayers: the quit entry's";
        EXPECT_EQ(quitFlag, 1) << "quitFlag: an entry chosen";
        EXPECT_TRUE(closeRequested) << "closeRequested";
        EXPECT_EQ(passes(), 0u) << "passes";
        EXPECT_EQ(fake::flips, 0) << "flips";
        EXPECT_EQ(fake::blits.size(), 0u) << "blits";
        EXPECT_EQ(SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_ALLEVENTS), 0)
            << "events left in the queue";
        EXPECT_EQ(fake::delays, (std::vector<Uint32>{100, 100, 100}))
            << "the waits for the 250 ms sound to end";
        EXPECT_EQ(fake::frees.size(), 3u) << "frees: the sample and the two pictures";
        EXPECT_EQ(splitLines(out), (std::vector<std::string>{kShowingMenu, kExitingMenu}))
            << "the menu's lines";
        closeRequested = false;
    }
    Mix_FreeChunk(longSound);
}

// ---------------------------------------------------------------------------
// The pace: each pass waits until 34 ms have passed on the millisecond
// clock since its flip began, at least 33 ms of real time.

TEST_F(MenuTest, EachPassWaitsOutItsFrameFromItsFlip)
{
    // How long each pass's flip takes; reading the keys takes 3 ms more,
    // which comes before the flip and is not waited for. The last pass
    // chooses, and the menu leaves without a wait.
    const Uint32 flipMs[] = {0, 1, 33, 34, 35, 60, 0};
    const std::vector<Uint32> waits = {34, 33, 1};
    std::vector<Uint32> flipStarts;
    play("paced", {{}, {}, {}, {}, {}, {}, {SDLK_RETURN}}, [&](size_t) { fake::now += 3; });
    fake::onFlip = [&] {
        flipStarts.push_back(fake::now);
        if (flipStarts.size() <= std::size(flipMs))
            fake::now += flipMs[flipStarts.size() - 1];
    };
    EXPECT_EQ(runMenu(), 0) << "showMenu's result";
    EXPECT_EQ(fake::delays, waits) << "each pass's wait: 34 ms less its flip's time";
    ASSERT_EQ(flipStarts.size(), std::size(flipMs)) << "flips";
    for (size_t i = 1; i < flipStarts.size(); ++i)
        EXPECT_GE(flipStarts[i] - flipStarts[i - 1], 34u)
            << "from flip " << i - 1 << " at " << flipStarts[i - 1] << " ms to flip " << i << " at "
            << flipStarts[i] << " ms";
}

// ---------------------------------------------------------------------------
// The screen, pass by pass.

TEST_F(MenuTest, HighlightFollowsTheMovesOnScreen)
{
    // Left over from a game: the menu paints its whole background first.
    fill({0, 0, 320, 240}, 255, 0, 255);
    // After each pass the screen shows this entry's highlight.
    const int shown[] = {0, 2, 2, 0, 0, 1, 1, 1};
    std::vector<std::string> diffs(9, "not looked at");
    play("moves shown",
         {{}, {SDLK_UP}, {}, {SDLK_DOWN}, {}, {SDLK_DOWN}, {SDLK_DOWN}, {}, {SDLK_RETURN}},
         [&](size_t pass) {
             // Before pass 0 the first highlight is drawn already.
             if (pass < 9)
                 diffs[pass] = screenDiff({pass == 0 ? 0 : shown[pass - 1]});
         });
    runMenu();
    for (size_t i = 0; i < diffs.size(); ++i)
        EXPECT_EQ(diffs[i], "") << "before pass " << i;
}

TEST_F(MenuTest, EveryPassIsShownTheChoosingOneToo)
{
    // Down and Return in one pass choose two players and move the highlight
    // on to quit; that pass is flipped too, so the player sees the quit
    // highlight while the move sound is heard to its end.
    std::vector<int> flipsBeforePass;
    play("every pass shown", {{}, {SDLK_DOWN}, {}, {SDLK_DOWN, SDLK_RETURN}},
         [&](size_t) { flipsBeforePass.push_back(fake::flips); });
    const int highlightOfFlip[] = {0, 1, 1, 2};
    std::vector<std::string>
        flipped; // for each flip, how the screen differs from what it should show
    fake::onFlip = [&] {
        size_t i = flipped.size();
        flipped.push_back(i < std::size(highlightOfFlip) ? screenDiff({highlightOfFlip[i]})
                                                         : "a flip after the last pass");
    };
    EXPECT_EQ(runMenu(), 0) << "showMenu's result";
    EXPECT_EQ(numPlayers, 2) << "chosen from the highlight before the pass's move";
    EXPECT_EQ(flipsBeforePass, (std::vector<int>{0, 1, 2, 3})) << "flips before each pass";
    ASSERT_EQ(flipped.size(), std::size(highlightOfFlip)) << "flips in a menu of four passes";
    for (size_t i = 0; i < flipped.size(); ++i)
        EXPECT_EQ(flipped[i], "") << "the picture of flip " << i << ", which should show entry "
                                  << highlightOfFlip[i] << "'s highlight";
}

TEST_F(MenuTest, EveryMovePlaysTheMoveSoundAndTheMenuWaitsForIt)
{
    // A sample long enough to be still playing when the menu ends.
    ASSERT_EQ(writeWav("snd/menu-opt.wav", 300, silence, 2), "") << "the 300 ms move sound";
    std::vector<int> playing;
    play("two moves", {{}, {SDLK_DOWN}, {}, {SDLK_DOWN, SDLK_RETURN}}, [&](size_t pass) {
        if (pass == 2)
            playing.push_back(Mix_Playing(2));
    });
    fake::recordFrees = true;
    EXPECT_EQ(runMenu(), 0) << "showMenu's result";
    fake::recordFrees = false;
    EXPECT_EQ(playing, std::vector<int>{1}) << "the move sound on channel 2 after the first move";
    // The move in the choosing pass started the 300 ms sample again: the
    // menu waits in 100 ms steps until it is over, and only then frees the
    // sample and its pictures.
    // Three passes wait out their frames first.
    EXPECT_EQ(fake::delays, (std::vector<Uint32>{34, 34, 34, 100, 100, 100}))
        << "the menu's waits: three passes' frames, then for the 300 ms move sound to end";
    ASSERT_EQ(fake::frees.size(), 3u) << "the sample and the two pictures";
    for (const fake::Free& f : fake::frees)
        EXPECT_EQ(f.playing, 0) << "channels still playing when " << f.what << " was freed";
    // Both moves played the move sound: channel 2, full volume, straight
    // ahead at distance 100, once; its sample the one freed first.
    Mix_Chunk* sample = static_cast<Mix_Chunk*>(const_cast<void*>(fake::frees[0].what));
    const fake::Play move = {2, 255, 0, 100, 0, -1, sample};
    EXPECT_EQ(fake::plays, (std::vector<fake::Play>{move, move})) << "the move sounds";
    EXPECT_EQ(numPlayers, 2) << "numPlayers: the entry before the last move";
    writeMenuFixtures(".");
}

TEST_F(MenuTest, NoSoundNoWait)
{
    play("no move", {{SDLK_RETURN}});
    runMenu();
    EXPECT_EQ(fake::delays, std::vector<Uint32>{}) << "waits without a sound to wait for";
}

TEST_F(MenuTest, AMoveSoundThatFailsIsReportedAndTheMenuGoesOn)
{
    // With two channels there is no channel 2 to play on.
    Mix_AllocateChannels(2);
    play("a move on a channel that is not there", {{}, {SDLK_DOWN}, {SDLK_DOWN}, {SDLK_RETURN}});
    int rc = runMenu();
    Mix_AllocateChannels(4);
    EXPECT_EQ(rc, 0) << "showMenu's result";
    EXPECT_EQ(numPlayers, 2) << "numPlayers: the highlight moved once, the latch was set";
    std::vector<std::string> lines = splitLines(out);
    ASSERT_EQ(lines.size(), 4u) << out;
    EXPECT_EQ(lines[0], kShowingMenu) << "the menu's first line";
    EXPECT_EQ(lines[1].rfind("Mix_SetPosition: ", 0), 0u) << "playSound's line: " << lines[1];
    EXPECT_EQ(lines[2], "Mix_PlayChannel: " + lines[1].substr(17))
        << "the menu's own line after playSound's";
    EXPECT_EQ(lines[3], kExitingMenu) << "the menu's last line";
}

// ---------------------------------------------------------------------------
// switchOption on its own, with the menu's pictures loaded by hand.

class SwitchOptionTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        bgMenu = IMG_Load("img/menu.png");
        menuOpts = IMG_Load("img/menu-opts.png");
        ASSERT_NE(bgMenu, nullptr) << "loading the fixture background";
        ASSERT_NE(menuOpts, nullptr) << "loading the fixture strips";
        // The menu's own start: the whole background, through dest.
        src = dest = {0, 0, 320, 240};
        SDL_UpperBlit(bgMenu, &src, screen, &dest);
    }
    void TearDown() override
    {
        SDL_FreeSurface(bgMenu);
        SDL_FreeSurface(menuOpts);
        bgMenu = menuOpts = nullptr;
    }
};

TEST_F(SwitchOptionTest, EachEntryTakesItsStripToItsPlace)
{
    for (int entry = 0; entry < 3; ++entry) {
        SCOPED_TRACE(entry);
        switchOption(entry);
        EXPECT_EQ(screenDiff({entry}), "") << "the screen after switchOption";
        Area strip = highlightArea(entry);
        expectRect(src, {0, 33 * entry, optsPictureW, strip.h}, "src, the strip");
        expectRect(dest, strip, "dest, the highlight");
    }
}

TEST_F(SwitchOptionTest, ErasesWhatDestHolds)
{
    switchOption(0);
    // Something else was drawn through dest since: the next call erases
    // that rectangle, not the old highlight.
    Area stray = {10, 20, 30, 40};
    fill(stray, 255, 0, 255);
    dest = {10, 20, 30, 40};
    switchOption(1);
    EXPECT_EQ(screenDiff({0, 1}), "")
        << "the screen after switchOption(1), the stray rectangle erased";

    // Now dest holds entry 1's rectangle: that is erased, and a stray
    // spot elsewhere stays.
    fill(stray, 255, 0, 255);
    switchOption(2);
    EXPECT_EQ(screenDiff({0, 2}, stray), "")
        << "the screen after switchOption(2), the stray spot kept";
}

TEST_F(SwitchOptionTest, AStripCutAtTheRightEdgeIsErasedAsDrawn)
{
    SDL_FreeSurface(menuOpts);
    ASSERT_EQ(writePng("img/wide-opts.png", 300, optsPictureH, optsPixel), "") << "the wide strips";
    menuOpts = IMG_Load("img/wide-opts.png");
    ASSERT_NE(menuOpts, nullptr) << "loading the wide strips";
    switchOption(1);
    // 63 + 300 runs past the screen; the blit wrote back what it drew.
    expectRect(dest, {63, 111, 320 - 63, 16}, "dest after entry 1");
    switchOption(0);
    expectRect(dest, {63, 78, 320 - 63, 16}, "dest after entry 0");
    EXPECT_EQ(pixelDifference(screen, {63, 111, 320 - 63, 1}, bgPixel), "")
        << "entry 1's row, erased to the screen's edge";
    EXPECT_EQ(pixelDifference(screen, {63, 78, 320 - 63, 1},
                              [](int x, int) { return optsPixel(x - 63, 0); }),
              "")
        << "entry 0's row, drawn to the screen's edge";
}

// ---------------------------------------------------------------------------
// Assets that do not load, each in a child process of its own.

TEST(MenuAssets, MissingOrBrokenAssetEndsTheMenu)
{
    // Every file of the menu's failure table (menu_failures.h), missing
    // and there but not a picture or sound.
    for (const MenuFailure& failure : kMenuFailures) {
        for (bool broken : {false, true}) {
            SCOPED_TRACE(std::string(failure.file) + (broken ? " broken" : " missing"));
            std::string dir = menuFolder(failure.file);
            if (broken) {
                FILE* f = std::fopen((dir + "/" + failure.file).c_str(), "wb");
                ASSERT_NE(f, nullptr) << "writing the broken " << failure.file;
                std::fputs("not what the name says\n", f);
                std::fclose(f);
            }
            ChildResult r = runChild({.cwd = dir}, [&] {
                ASSERT_EQ(startMedia(), "") << "the media did not start";
                fill({0, 0, 320, 240}, 255, 0, 255);
                numPlayers = 2;
                play(std::string("no passes: ") + failure.file, {});
                EXPECT_EQ(showMenu(), 1) << "showMenu's result";
                EXPECT_EQ(numPlayers, 0) << "numPlayers after the menu";
                EXPECT_EQ(passes(), 0u) << "menu passes: nothing is read before all three loads";
                EXPECT_EQ(pixelDifference(screen,
                                          [](int, int) {
                                              return Rgb{255, 0, 255};
                                          }),
                          "")
                    << "nothing is drawn before all three loads";
                EXPECT_EQ(bgMenu, nullptr) << "the menu's background, once the menu has failed";
                EXPECT_EQ(menuOpts, nullptr)
                    << "the menu's highlight strips, once the menu has failed";
            });
            // startMedia keeps initGame's lines to itself: these are the menu's.
            EXPECT_EQ(r.lines, (std::vector<std::string>{kShowingMenu, failure.line}))
                << "standard output";
        }
    }
}

} // namespace
