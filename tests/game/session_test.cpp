// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// A recorded session: one one-player game through the real startGame, keys
// from a scripted timeline, time from the test's clock, one trace line per
// frame compared with the committed tests/game/data/session.trace.
//
// When the game's behaviour changes on purpose, regenerate the expected trace
// and review the difference like any other change:
//
//   QUORVEL_UPDATE_TRACE=1 build/tests/game/game_tests --gtest_filter='Session.*'
//   git diff tests/game/data/session.trace
//
// On a mismatch the trace of the run is left in the build folder, beside the
// test binary, as session.trace.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game.h"
#include "init.h"
#include "randgen.h"
#include "support.h"

namespace {

// From frame `from` (counted from 1) on, until the next entry: the keys held
// and how long each frame's own work takes on the clock, in ms. Work under
// 30 ms is waited out to 30; longer frames do not wait.
struct Cue {
    int from;
    std::vector<SDLKey> keys;
    Uint32 workMs;
};

// The left player's moves are placed where the ball comes back; the long
// frames show their larger steps, and one of them carries the ball through
// the right paddle's hit band in a single step.
const std::vector<Cue> timeline = {
    {1, {}, 0},   {160, {SDLK_DOWN}, 0}, {174, {}, 0}, {235, {}, 45},
    {245, {}, 0}, {300, {}, 12},         {310, {}, 0}, {455, {}, 200},
    {456, {}, 0}, {560, {SDLK_UP}, 0},   {570, {}, 0}, {620, {SDLK_UP, SDLK_DOWN}, 0},
    {626, {}, 0}, {700, {SDLK_UP}, 0},   {720, {}, 0},
};

// What one frame left behind, for the checks that follow the comparison.
struct Frame {
    float scale;
    SDL_Rect ball;
    double speedX, speedY;
    bool waiting;
    int left, right;
    int walls, leftHits, rightHits;
    int rightY; // the right paddle's top, after the frame's move
};

// The session is over long before this frame.
constexpr long maxFrames = 5000;

std::string keyNames(const std::vector<SDLKey>& keys)
{
    std::string s;
    for (SDLKey k : keys)
        s += k == SDLK_UP ? "U" : k == SDLK_DOWN ? "D" : k == SDLK_ESCAPE ? "E" : "?";
    return s.empty() ? "-" : s;
}

const Cue& cueFor(int frame)
{
    const Cue* cue = &timeline.front();
    for (const Cue& c : timeline)
        if (c.from <= frame)
            cue = &c;
    return *cue;
}

void writeLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream out(path);
    for (const std::string& line : lines)
        out << line << "\n";
}

TEST(Session, OnePlayerGameMatchesTheRecordedTrace)
{
    fake::reset();
    numPlayers = 1;
    ballType = 1;
    setRandomState(4242); // the vertical speeds after paddle hits
    fake::now = 1000000;

    std::vector<std::string> trace;
    std::vector<Frame> frames;
    std::string pending; // the current frame's line, until its wait is known
    size_t delaysAtFlip = 0;
    size_t playsAtFlip = 0;
    int readsAtFlip = 0;

    auto finishPending = [&] {
        if (pending.empty())
            return;
        Uint32 waited = 0;
        for (size_t i = delaysAtFlip; i < fake::delays.size(); ++i)
            waited += fake::delays[i];
        trace.push_back(pending + " wait=" + std::to_string(waited));
        pending.clear();
    };

    // The timeline as a key script; the game is over long before frame
    // 5000, and the script's guard fails a game that is not.
    std::vector<fake::Step> steps;
    for (size_t i = 0; i < timeline.size(); ++i) {
        long until = i + 1 < timeline.size() ? timeline[i + 1].from : maxFrames + 1;
        steps.push_back({timeline[i].keys, until - timeline[i].from});
    }
    fake::Script script("the recorded session", steps, 0, [&](long) { finishPending(); });
    script.start();

    fake::onFlip = [&] {
        finishPending();
        if (fake::keyReads == readsAtFlip) {
            // No input since the last flip: the end screen.
            char line[160];
            std::snprintf(line, sizeof line, "end screen: winner banner from sheet row %d",
                          at(0, 152).y);
            trace.push_back(line);
            delaysAtFlip = fake::delays.size();
            return;
        }
        readsAtFlip = fake::keyReads;
        // Nothing else moves the clock within a frame: it still reads the
        // frame's start. The frame's own work is added on top.
        Uint32 frameStart = fake::now;
        const Cue& cue = cueFor(fake::keyReads);
        fake::now += cue.workMs;

        Frame f{};
        f.scale = timeScaler;
        f.ball = TrovBall.pos;
        f.speedX = TrovBall.speedX;
        f.speedY = TrovBall.speedY;
        f.waiting = TrovBall.isPaused() != 0;
        f.left = Players[0].getScore();
        f.right = Players[1].getScore();
        f.rightY = Players[1].pos.y;
        std::string sounds;
        for (size_t i = playsAtFlip; i < fake::plays.size(); ++i) {
            const fake::Play& p = fake::plays[i];
            // Every sound is one of the game's two effects, at full volume,
            // once, the hit on the side of the paddle that was hit.
            const fake::Play effect =
                p.channel == 2
                    ? fake::Play{2, 255, 0, 0, 0, -1, wallSound.chunk}
                    : fake::Play{1, 255, p.angle == 270 ? 270 : 90, 0, 0, -1, hitSound.chunk};
            EXPECT_EQ(p, effect) << "sound " << i + 1 << ", in frame " << fake::keyReads;
            if (p.channel == 2) {
                ++f.walls;
                sounds += " wall";
            } else if (p.angle == 270) {
                ++f.leftHits;
                sounds += " hit-left";
            } else {
                ++f.rightHits;
                sounds += " hit-right";
            }
        }
        playsAtFlip = fake::plays.size();
        frames.push_back(f);

        char line[256];
        std::snprintf(
            line, sizeof line,
            "%4d t=%u keys=%s ts=%.4f L=%d,%+.0f R=%d,%+.0f ball=%d,%d,%d,%d v=%+.0f,%+.0f "
            "serve=%.3f score=%d:%d quit=%d%s work=%u",
            fake::keyReads, frameStart, keyNames(cue.keys).c_str(), timeScaler, Players[0].pos.y,
            Players[0].speed, Players[1].pos.y, Players[1].speed, TrovBall.pos.x, TrovBall.pos.y,
            TrovBall.pos.w, TrovBall.pos.h, TrovBall.speedX, TrovBall.speedY, TrovBall.pauseTime,
            f.left, f.right, quitFlag, sounds.c_str(), cue.workMs);
        pending = line;
        delaysAtFlip = fake::delays.size();
    };

    startGame();
    finishPending();
    // The hold of the end screen, and any wait for silence after it (there
    // is none: every sound ended during the hold).
    for (size_t i = delaysAtFlip; i < fake::delays.size(); ++i)
        trace.push_back((i == delaysAtFlip ? "hold " : "wait for silence ") +
                        std::to_string(fake::delays[i]) + " ms");
    trace.push_back("startGame returned with quitFlag " + std::to_string(quitFlag));

    const std::string expectedPath = std::string(QUORVEL_TRACE_DIR) + "/session.trace";
    const char* update = std::getenv("QUORVEL_UPDATE_TRACE");
    if (update != nullptr && std::string(update) == "1") {
        writeLines(expectedPath, trace);
        std::printf("wrote %s (%zu lines)\n", expectedPath.c_str(), trace.size());
    } else {
        std::vector<std::string> expected = splitLines(readFile(expectedPath));
        size_t i = 0;
        while (i < trace.size() && i < expected.size() && trace[i] == expected[i])
            ++i;
        if (i < trace.size() || i < expected.size()) {
            writeLines(QUORVEL_TRACE_OUT, trace);
            ADD_FAILURE() << "the trace differs from " << expectedPath << " at line " << i + 1
                          << "\n  expected: " << (i < expected.size() ? expected[i] : "(end)")
                          << "\n  actual:   " << (i < trace.size() ? trace[i] : "(end)")
                          << "\nwhole trace of this run: " << QUORVEL_TRACE_OUT;
        }
    }

    // What the session has to show, whatever the trace says.
    int walls = 0, leftHits = 0, rightHits = 0, longFrames = 0, sevens = 0;
    bool pointLeft = false, pointRight = false;
    bool throughRightBand = false;
    for (size_t i = 1; i < frames.size(); ++i) {
        const Frame& a = frames[i - 1];
        const Frame& b = frames[i];
        walls += b.walls;
        leftHits += b.leftHits;
        rightHits += b.rightHits;
        longFrames += b.scale > 0.5f;
        pointLeft |= b.left > a.left;
        pointRight |= b.right > a.right;
        // In play at 30 ms a frame, with no hit and no point: exactly 7 px.
        if (b.scale == 0.5f && !a.waiting && !b.waiting && b.leftHits + b.rightHits == 0 &&
            b.left == a.left && b.right == a.right && a.ball.x > 0 && b.ball.x > 0 &&
            a.ball.w == 12 && b.ball.w == 12) {
            EXPECT_EQ(std::abs(b.ball.x - a.ball.x), 7) << "frame " << i + 1;
            ++sevens;
        }
        // A long frame whose one step takes the ball from before the right
        // paddle's hit band (x 308 to 329) to past it, level with the paddle,
        // and loses the ball: no hit, a point for the left side.
        if (b.scale > 0.5f && !a.waiting && a.speedX > 0) {
            int landX = a.ball.x + static_cast<int>(static_cast<double>(b.scale) * a.speedX);
            int landY = a.ball.y + static_cast<int>(static_cast<double>(b.scale) * a.speedY);
            if (a.ball.x < 308 && landX > 329 && landY > b.rightY && landY < b.rightY + 50 &&
                b.rightHits == 0 && b.left == a.left + 1)
                throughRightBand = true;
        }
    }
    EXPECT_GT(sevens, 100) << "frames in play with a 7 px step";
    EXPECT_GT(walls, 0) << "wall bounces heard";
    EXPECT_GT(leftHits, 0) << "left paddle hits heard";
    EXPECT_GT(rightHits, 0) << "right paddle hits heard";
    EXPECT_TRUE(pointLeft) << "a point for the left side";
    EXPECT_TRUE(pointRight) << "a point for the right side";
    EXPECT_GT(longFrames, 0) << "frames longer than 30 ms";
    EXPECT_TRUE(throughRightBand)
        << "no long frame carried the ball through the right paddle's hit band";
    EXPECT_TRUE(quitFlag == 1 || quitFlag == 2)
        << "quitFlag " << quitFlag << " at the end: no side won";
}

} // namespace
