// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "frame.h"
#include "game.h"
#include "init.h"

namespace {

// Stays empty until SetUp has made the folder, which is how TearDown knows whether there is one to
// delete.
std::string theFixtureDir;

// A fatal failure in SetUp keeps the tests from running, but TearDown still runs and has to cope
// with a half-finished start.
class MediaEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        std::string failed = startMedia();
        ASSERT_EQ(failed, "") << "the media did not start";

        theFixtureDir = makeTempDir();
        writeGameFixtures(theFixtureDir);
        ASSERT_EQ(chdir(theFixtureDir.c_str()), 0) << "entering the fixture folder";
        fake::reset();
    }

    void TearDown() override
    {
        stopMedia();
        // Leaves the folder before deleting it, since it is the working directory; if that fails,
        // the folder stays.
        if (!theFixtureDir.empty() && chdir("/") == 0)
            std::filesystem::remove_all(theFixtureDir);
    }
};

} // namespace

std::string fixtureDir()
{
    return theFixtureDir;
}

Px at(int x, int y)
{
    return codedPixel(screen, x, y);
}

void newCourt()
{
    fake::reset();
    Players[0].reset();
    Players[1].reset();
    ballType = 0;
    initPlayers();
    quitFlag = 0;
    closeRequested = false;
}

bool loadPictures()
{
    return loadImages() == 0;
}

void freePictures()
{
    if (bgGame != nullptr)
        SDL_FreeSurface(bgGame);
    if (sprites != nullptr)
        SDL_FreeSurface(sprites);
    // Cleared so that a second call frees nothing twice.
    bgGame = nullptr;
    sprites = nullptr;
}

// Global like SDL_Rect itself, so that GoogleTest's macros find it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const SDL_Rect& r)
{
    return out << "(" << r.x << "," << r.y << "," << r.w << "," << r.h << ")";
}

bool operator==(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest takes ownership and deletes the environment; SetUp runs only inside
    // RUN_ALL_TESTS.
    testing::AddGlobalTestEnvironment(new MediaEnvironment);
    return RUN_ALL_TESTS();
}
