// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Drawing, checked pixel by pixel on the 32-bit screen: every fixture pixel
// names the sheet or court pixel it is, so a screen pixel tells where it was
// copied from.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "game.h"
#include "init.h"
#include "mixer_settings.h"
#include "support.h"

namespace {

class Drawing : public testing::Test {
protected:
    void SetUp() override
    {
        newCourt();
        ASSERT_TRUE(loadPictures()) << "loading the fixture pictures";
    }

    void TearDown() override
    {
        fake::recordFrees = false;
        for (SDL_Surface*& t : scoreText) {
            if (t != nullptr)
                SDL_FreeSurface(t);
            t = nullptr;
        }
        freePictures();
    }
};

struct Check {
    int x, y;
    Px expected;
};

// A screen pixel, named, and what it must have been copied from.
struct Spot {
    const char* what;
    int x, y;
    Px expected;
};

void expectScreen(const std::vector<Spot>& spots)
{
    for (const Spot& s : spots)
        EXPECT_EQ(at(s.x, s.y), s.expected) << s.what << ", the screen at " << s.x << "," << s.y;
}

struct BallCase {
    const char* what;
    SDL_Rect before;
    SDL_Rect after;
    std::vector<Check> checks;
};

TEST_F(Drawing, BallBlitWritesTheClippedRectangleBackIntoItsPos)
{
    // A ball clipped away whole is put on the edge it lies beyond, on every
    // SDL 1.2 (the libraries' own blits differ there: sdl_flavour.h).
    const BallCase cases[] = {
        {"on the court",
         {100, 100, 12, 12},
         {100, 100, 12, 12},
         {{100, 100, sheet(1, 114)}, {111, 111, sheet(12, 125)}, {112, 100, court(112, 100)}}},
        {"over the left edge",
         {-5, 100, 12, 12},
         {0, 100, 7, 12},
         {{0, 100, sheet(6, 114)}, {6, 111, sheet(12, 125)}, {7, 100, court(7, 100)}}},
        {"over the right edge",
         {315, 100, 12, 12},
         {315, 100, 5, 12},
         {{315, 100, sheet(1, 114)}, {319, 111, sheet(5, 125)}, {314, 100, court(314, 100)}}},
        {"past the right edge",
         {325, 100, 12, 12},
         {325, 100, 0, 0},
         {{319, 100, court(319, 100)}}},
        {"past the left edge", {-20, 100, 12, 12}, {0, 100, 0, 0}, {{0, 100, court(0, 100)}}},
        {"above the top edge", {100, -20, 12, 12}, {100, 0, 0, 0}, {{100, 0, court(100, 0)}}},
        {"past the left and the top edge", {-20, -20, 12, 12}, {0, 0, 0, 0}, {{0, 0, court(0, 0)}}},
        {"past the right edge and above the top",
         {325, -20, 12, 12},
         {325, 0, 0, 0},
         {{319, 0, court(319, 0)}}},
        {"back on the court after a clipped frame",
         {300, 100, 0, 0},
         {300, 100, 12, 12},
         {{300, 100, sheet(1, 114)}, {311, 111, sheet(12, 125)}}},
    };
    for (const BallCase& c : cases) {
        drawBackground();
        TrovBall.pos = c.before;
        drawBall();
        EXPECT_EQ(TrovBall.pos, c.after) << "the ball's pos after its blit, " << c.what;
        for (const Check& k : c.checks)
            EXPECT_EQ(at(k.x, k.y), k.expected)
                << "the screen at " << k.x << "," << k.y << ", the ball " << c.what;
    }
}

TEST_F(Drawing, PaddlesAreDrawnAtTheirPosWhichStaysAsItIs)
{
    drawBackground();
    drawPlayers();
    EXPECT_EQ(Players[0].pos, (SDL_Rect{1, 95, 11, 50})) << "the left paddle's pos after drawing";
    EXPECT_EQ(Players[1].pos, (SDL_Rect{307, 95, 11, 50}))
        << "the right paddle's pos after drawing";
    // Each paddle's whole picture at its pos (sheet (1, 1) and (25, 1),
    // 11 x 50), and the court everywhere else.
    EXPECT_EQ(pixelDifference(screen,
                              [](int x, int y) {
                                  const bool rows = y >= 95 && y < 145;
                                  if (rows && x >= 1 && x < 12)
                                      return colourOf(sheet(x, y - 94));
                                  if (rows && x >= 307 && x < 318)
                                      return colourOf(sheet(x - 282, y - 94));
                                  return colourOf(court(x, y));
                              }),
              "")
        << "the screen after the court and both paddles were drawn";
}

bool inkAt(SDL_Surface* text, int x, int y)
{
    return rawPixel(text, x, y) != 0; // the solid text's background is colour 0
}

// The text surface's pixels as they should appear with its top left corner
// at (x0, y0): ink where the text is set, the court elsewhere; what lies
// off the screen is cut off. "" when the screen shows exactly that.
std::string textDifference(SDL_Surface* text, int x0, int y0)
{
    SDL_Rect area = {static_cast<Sint16>(x0), static_cast<Sint16>(y0), static_cast<Uint16>(text->w),
                     static_cast<Uint16>(text->h)};
    return pixelDifference(screen, area, [&](int x, int y) {
        return colourOf(inkAt(text, x - x0, y - y0) ? ink() : court(x, y));
    });
}

// How many of the text's pixels are ink, in its rows from `fromRow` on.
int inkPixels(SDL_Surface* text, int fromRow)
{
    int n = 0;
    for (int y = fromRow; y < text->h; ++y)
        for (int x = 0; x < text->w; ++x)
            n += inkAt(text, x, y);
    return n;
}

TEST_F(Drawing, ScoresSitAt112OnTheLeftAndEndAt208OnTheRight)
{
    const int scores[][2] = {{0, 0}, {1, 4}, {4, 1}, {5, 3}};
    for (const auto& s : scores) {
        Players[0].score = s[0];
        Players[1].score = s[1];
        drawBackground();
        drawHUD();
        SDL_Surface* left = scoreText[0];
        SDL_Surface* right = scoreText[1];
        ASSERT_NE(left, nullptr) << "the left score text";
        ASSERT_NE(right, nullptr) << "the right score text";
        std::string what = std::to_string(s[0]) + ":" + std::to_string(s[1]);
        // Left at y -1, so its top row is cut off; right from row 0, its
        // right edge at x 208 whatever its width.
        EXPECT_EQ(textDifference(left, 112, -1), "") << what << " left";
        EXPECT_EQ(textDifference(right, 208 - right->w, 0), "") << what << " right";
        EXPECT_GT(inkPixels(left, 1), 0) << what << ": no ink in the left score";
        EXPECT_GT(inkPixels(right, 0), 0) << what << ": no ink in the right score";
        EXPECT_EQ(dest, (SDL_Rect{static_cast<Sint16>(208 - right->w), 0,
                                  static_cast<Uint16>(right->w), static_cast<Uint16>(right->h)}))
            << what << ": dest after the right score's blit";
    }
}

TEST_F(Drawing, ScoresAreSetInTheScoreFontAt15PointsInBlack)
{
    // The font initGame opened, against the shipped font opened here at 15
    // points: the same digits, pixel for pixel, in black.
    TTF_Font* expected = TTF_OpenFont(QUORVEL_ROOT "/img/hyperfont.ttf", gameFontPoints);
    ASSERT_NE(expected, nullptr) << TTF_GetError();
    for (int score = 0; score <= 5; ++score) {
        Players[0].score = score;
        Players[1].score = 5 - score;
        drawHUD();
        for (int side = 0; side < 2; ++side) {
            std::string digits = std::to_string(side == 0 ? score : 5 - score);
            SDL_Surface* want =
                TTF_RenderText_Solid(expected, digits.c_str(), SDL_Color{0, 0, 0, 0});
            ASSERT_NE(want, nullptr) << TTF_GetError();
            EXPECT_EQ(surfaceDifference(scoreText[side], want), "")
                << "side " << side << ", score " << digits;
            SDL_FreeSurface(want);
        }
    }
    TTF_CloseFont(expected);
}

TEST_F(Drawing, EachFrameFreesTheScoreTextsItReplaces)
{
    fake::recordFrees = true;
    drawHUD(); // the first frame of a game: nothing to free
    EXPECT_EQ(fake::frees.size(), 0u) << "frees in a game's first frame: nothing to free";
    SDL_Surface* first[2] = {scoreText[0], scoreText[1]};
    drawHUD();
    ASSERT_EQ(fake::frees.size(), 2u) << "frees in the second frame: the two texts it replaces";
    EXPECT_EQ(fake::frees[0].what, first[0]) << "the first free: the old left text";
    EXPECT_EQ(fake::frees[1].what, first[1]) << "the second free: the old right text";
    EXPECT_NE(scoreText[0], nullptr) << "the new left text";
    EXPECT_NE(scoreText[1], nullptr) << "the new right text";
}

// "" when the screen shows only the court from (x0, y0) to just before (x1, y1).
std::string courtDifference(int x0, int x1, int y0, int y1)
{
    SDL_Rect area = {static_cast<Sint16>(x0), static_cast<Sint16>(y0), static_cast<Uint16>(x1 - x0),
                     static_cast<Uint16>(y1 - y0)};
    return pixelDifference(screen, area, [](int x, int y) { return colourOf(court(x, y)); });
}

TEST_F(Drawing, ScoreThatDoesNotRenderIsLeftOutAndTriedAgain)
{
    struct Case {
        const char* what;
        std::vector<int> fail; // renders of the second frame are calls 3 and 4
        bool leftShown, rightShown;
    };
    const Case cases[] = {
        {"left fails", {3}, false, true},
        {"right fails", {4}, true, false},
        {"both fail", {3, 4}, false, false},
    };
    Players[0].score = 3;
    Players[1].score = 1;
    for (const Case& c : cases) {
        fake::reset();
        drawHUD();
        SDL_Surface* before[2] = {scoreText[0], scoreText[1]};
        fake::failRenders = c.fail;
        fake::recordFrees = true;
        drawBackground();
        drawHUD();
        fake::recordFrees = false;

        // Both old texts freed, the failed entries emptied.
        ASSERT_EQ(fake::frees.size(), 2u) << "surfaces freed by the second frame, " << c.what;
        EXPECT_EQ(fake::frees[0].what, before[0])
            << "the first free: the old left score, " << c.what;
        EXPECT_EQ(fake::frees[1].what, before[1])
            << "the second free: the old right score, " << c.what;
        EXPECT_EQ(scoreText[0] != nullptr, c.leftShown)
            << "a left score text " << scoreText[0] << ", " << c.what;
        EXPECT_EQ(scoreText[1] != nullptr, c.rightShown)
            << "a right score text " << scoreText[1] << ", " << c.what;
        EXPECT_EQ(courtDifference(100, 160, 0, 20) == "", !c.leftShown)
            << c.what << ": the left score's place " << courtDifference(100, 160, 0, 20);
        EXPECT_EQ(courtDifference(160, 220, 0, 20) == "", !c.rightShown)
            << c.what << ": the right score's place " << courtDifference(160, 220, 0, 20);
        // The right score keeps its place when the left one is missing.
        if (c.rightShown) {
            EXPECT_EQ(textDifference(scoreText[1], 208 - scoreText[1]->w, 0), "")
                << "the right score, its right edge at 208, " << c.what;
        }

        drawHUD(); // the next frame tries again
        EXPECT_NE(scoreText[0], nullptr) << "the left score text in the next frame, " << c.what;
        EXPECT_NE(scoreText[1], nullptr) << "the right score text in the next frame, " << c.what;
    }
}

TEST_F(Drawing, FaceoffLabelWhileTheBallWaits)
{
    struct Case {
        double pauseTime;
        int left, right;
        char label; // 'w' wide, 'n' narrow, '-' none
    };
    const Case cases[] = {
        {0.0, 0, 0, '-'},
        {-2.0, 4, 4, '-'}, // in play
        {2.5, 4, 2, 'w'},
        {1.5, 0, 0, 'w'},
        {0.5, 3, 3, 'w'},
        {1.5, 0, 4, 'w'},
        {2.5, 5, 3, 'n'}, // the frame in which the left side won its fifth
                          // point
        {0.5, 0, 5, 'n'},
        {0.0001, 0, 0, 'w'}, // isPaused() 1
        {2.999, 0, 0, 'w'},  // isPaused() 3
        {3.0, 0, 0, 'n'},    // isPaused() 4
    };
    for (const Case& c : cases) {
        TrovBall.pauseTime = c.pauseTime;
        Players[0].score = c.left;
        Players[1].score = c.right;
        drawScreen();
        std::string what = "at a serve delay of " + std::to_string(c.pauseTime) + " and " +
                           std::to_string(c.left) + ":" + std::to_string(c.right);
        if (c.label == 'w') {
            EXPECT_EQ(at(91, 211), sheet(1, 127)) << "the wide label's top left, " << what;
            EXPECT_EQ(at(229, 237), sheet(139, 153)) << "the wide label's bottom right, " << what;
            EXPECT_EQ(at(90, 211), court(90, 211)) << "left of the wide label, " << what;
            EXPECT_EQ(at(230, 237), court(230, 237)) << "right of the wide label, " << what;
            EXPECT_EQ(at(91, 238), court(91, 238)) << "below the wide label, " << what;
        } else if (c.label == 'n') {
            EXPECT_EQ(at(119, 211), sheet(142, 127)) << "the narrow label's top left, " << what;
            EXPECT_EQ(at(201, 237), sheet(224, 153)) << "the narrow label's bottom right, " << what;
            EXPECT_EQ(at(118, 211), court(118, 211)) << "left of the narrow label, " << what;
            EXPECT_EQ(at(202, 237), court(202, 237)) << "right of the narrow label, " << what;
        } else {
            EXPECT_EQ(courtDifference(91, 230, 211, 238), "") << "where a label would be, " << what;
        }
    }
}

TEST_F(Drawing, FrameDrawsCourtPaddlesAndBallThenFlips)
{
    TrovBall.pauseTime = 0.0;
    drawScreen();
    EXPECT_EQ(fake::flips, 1) << "flips of one frame";
    EXPECT_EQ(at(0, 0), court(0, 0)) << "the court's top left";
    EXPECT_EQ(at(319, 239), court(319, 239)) << "the court's bottom right";
    EXPECT_EQ(at(1, 95), sheet(1, 1)) << "the left paddle's top left";
    EXPECT_EQ(at(307, 95), sheet(25, 1)) << "the right paddle's top left";
    EXPECT_EQ(at(154, 114), sheet(1, 114)) << "the ball's top left";
    // The ball comes after the paddles: where they overlap, the ball shows.
    TrovBall.pos = {5, 100, 12, 12};
    drawScreen();
    EXPECT_EQ(at(5, 100), sheet(1, 114)) << "the ball over the left paddle";
    EXPECT_EQ(at(4, 100), sheet(4, 6)) << "the left paddle beside the ball";
}

TEST_F(Drawing, GameOverTilesTheScreenAndNamesTheWinner)
{
    for (int winner : {0, 1}) {
        fake::reset();
        drawBackground();
        fake::press({SDLK_ESCAPE, SDLK_RETURN}); // held keys change nothing
        size_t delaysAtFlip = 99;
        fake::onFlip = [&] { delaysAtFlip = fake::delays.size(); };
        fake::recordBlits = true;
        drawGameOver(winner);
        fake::recordBlits = false;
        SCOPED_TRACE(testing::Message() << "winner " << winner);

        ASSERT_EQ(fake::blits.size(), 662u) << "blits: 660 tiles and two banners";
        for (size_t i = 0; i < 660; ++i) {
            const fake::Blit& b = fake::blits[i];
            int x = 11 * static_cast<int>(i / 22), y = 11 * static_cast<int>(i % 22);
            EXPECT_EQ(b.region, (SDL_Rect{23, 102, 11, 11})) << "tile " << i << "'s sheet region";
            EXPECT_EQ(b.before.x, x) << "tile " << i << "'s x";
            EXPECT_EQ(b.before.y, y) << "tile " << i << "'s y";
            // Clipped at the edges: the last column one pixel wide, the last row nine high.
            EXPECT_EQ(b.after.w, x == 319 ? 1 : 11) << "tile " << i << "'s width as drawn";
            EXPECT_EQ(b.after.h, y == 231 ? 9 : 11) << "tile " << i << "'s height as drawn";
        }
        const fake::Blit& banner = fake::blits[660];
        EXPECT_EQ(banner.region, (SDL_Rect{49, 1, 349, 27})) << "the banner's region";
        EXPECT_EQ(banner.before, (SDL_Rect{-14, 88, 349, 27}))
            << "the banner's destination as passed";
        EXPECT_EQ(banner.after, (SDL_Rect{0, 88, 320, 27}))
            << "the banner's destination as the blit left it";
        const fake::Blit& named = fake::blits[661];
        Sint16 row = winner == 0 ? 58 : 30;
        EXPECT_EQ(named.region, (SDL_Rect{49, row, 349, 27})) << "the winner banner's region";
        EXPECT_EQ(named.before.x, 0)
            << "the winner banner's x: what the banner's blit left in dest, not -14";
        EXPECT_EQ(named.before.y, 152) << "the winner banner's y";

        expectScreen({
            {"the first tile's top left", 0, 0, sheet(23, 102)},
            {"inside the first column of tiles", 5, 50, sheet(28, 108)},
            {"the first row's last full tile", 318, 0, sheet(33, 102)},
            {"the last column: the tile's first", 319, 0, sheet(23, 102)},
            {"the last row: the tile's ninth", 0, 239, sheet(23, 110)},
            {"the banner's first column", 0, 88, sheet(63, 1)},
            {"the banner's last column", 319, 114, sheet(382, 27)},
            {"the tile above the banner", 0, 87, sheet(23, 102 + 87 % 11)},
            {"the winner banner's first column", 0, 152, sheet(49, row)},
            {"the winner banner's last column", 319, 178, sheet(368, row + 26)},
            {"the tile below the winner banner", 0, 179, sheet(23, 102 + 179 % 11)},
        });

        // Shown, then held for 5000 ms without reading a key.
        EXPECT_EQ(fake::flips, 1) << "flips of the end screen";
        EXPECT_EQ(delaysAtFlip, 0u) << "waits before the flip";
        EXPECT_EQ(fake::delays, std::vector<Uint32>{5000}) << "the hold after the flip";
        EXPECT_EQ(fake::keyReads, 0) << "key reads during the end screen";
    }
}

} // namespace
