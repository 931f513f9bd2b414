// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// game: one game from loading its assets to its end screen. The frame loop
// runs input, simulation, win check and drawing, in that order, until
// quitFlag is set.
#include "game.h"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

#include "collide.h"
#include "court.h"
#include "frame.h"
#include "init.h"
#include "lines.h"
#include "randgen.h"
#include "sheet.h"

SDL_Surface* bgGame = nullptr;
SDL_Surface* sprites = nullptr;
SND_Data hitSound = {};
SND_Data wallSound = {};
int resetGame = 1;

namespace {

// The first frame of a game counts as this long (plus whatever passes until
// the next reading), so the time spent in the menu never reaches it.
constexpr Uint32 firstFrameMs = 30;
// One unit of simulation time; every speed is in pixels per unit.
constexpr float timeUnitMs = 60.0f;
// How long the game-over screen stays.
constexpr Uint32 gameOverHoldMs = 5000;
// The fade asked for when a game is abandoned.
constexpr int abandonFadeMs = 1000;

constexpr double humanSpeed = 11.0; // a human paddle, pixels per unit
constexpr int aiMaxStep = 11;       // the computer is never faster than a human
constexpr int winningScore = 5;

// The drawing counts on these: a paddle always lies wholly on the screen, so
// its blit leaves its pos as it is; and the left score's x is on the screen,
// so its blit leaves dest.x as it was, for the right score's sum.
static_assert(leftPaddleX >= 0 && rightPaddleEdge <= screenWidth &&
              paddleTopLimit - leftPaddleCore.y / 2 >= 0 &&
              paddleBottomLimit + leftPaddleCore.y / 2 <= screenHeight);
static_assert(scoreInset >= 0);

// Sprite-sheet regions of the faceoff labels and the game-over screen.
constexpr SDL_Rect wideFaceoff = sheetRect(wideFaceoffLabel);
constexpr SDL_Rect narrowFaceoff = sheetRect(narrowFaceoffLabel);
constexpr SDL_Rect tile = sheetRect(gameOverTile);
constexpr SDL_Rect banner = sheetRect(gameOverBanner);

// Renders one score into scoreText[side], freeing the surface it replaces.
// Null when the text did not render (drawHUD then leaves that score out).
SDL_Surface* renderScore(int side)
{
    char text[16]; // any int written with "%i"
    std::snprintf(text, sizeof text, "%i", Players[side].getScore());
    SDL_Surface* rendered = TTF_RenderText_Solid(font, text, txtClr);
    if (scoreText[side] != nullptr)
        SDL_FreeSurface(scoreText[side]);
    scoreText[side] = rendered;
    return rendered;
}

} // namespace

void startGame()
{
    // Quirk: a game whose assets do not load ends the whole process here,
    // with status 1, without the media shutdown and its line.
    if (loadImages() != 0) {
        std::puts("Error loading images. Aborting.");
        std::exit(1);
    }
    if (loadSounds() != 0) {
        std::puts("Error loading sounds. Aborting.");
        std::exit(1);
    }
    quitFlag = quitRunning; // the menu leaves it at quitMenuDone
    resetAll();

    while (quitFlag == quitRunning) {
        // The frame begins before its input is read.
        Uint32 frameStart = SDL_GetTicks();
        updateInputs();
        updateState();
        checkWinConditions();
        drawScreen();
        // Mend: every frame lasts at least minFrameMs; without this wait a
        // frame is too short for anything to move.
        waitOutFrame(frameStart);
    }

    if (quitFlag == quitLeftWon) {
        drawGameOver(0);
    } else if (quitFlag == quitRightWon) {
        drawGameOver(1);
    } else {
        // Quirk: an abandoned game asks the mixer to fade out music, but the
        // game never starts any, so the call does nothing and returns at
        // once. It stays so that leaving a game makes the same calls into
        // the mixer as it always has; taking it out would change nothing.
        Mix_FadeOutMusic(abandonFadeMs);
    }

    // Quirk: the game returns to the menu only once every sound has died
    // away; nothing is freed while a sound of the last frames still plays.
    waitForSilence();

    Mix_FreeChunk(hitSound.chunk);
    hitSound.chunk = nullptr;
    Mix_FreeChunk(wallSound.chunk);
    wallSound.chunk = nullptr;
    // The score display frees what it replaces, so it must find both entries
    // empty at the first frame of the next game.
    for (SDL_Surface*& text : scoreText) {
        if (text != nullptr)
            SDL_FreeSurface(text);
        text = nullptr;
    }
    // Emptied as well, so nothing points at a freed picture between games.
    SDL_FreeSurface(bgGame);
    bgGame = nullptr;
    SDL_FreeSurface(sprites);
    sprites = nullptr;
}

int loadImages()
{
    // Used as IMG_Load returns them, with no conversion to the display's format.
    bgGame = IMG_Load("img/game.png");
    if (bgGame == nullptr) {
        std::puts(kNoPng);
        return 1;
    }
    // On failure the background stays loaded: the process ends right after.
    sprites = IMG_Load("img/game-sprites.png");
    if (sprites == nullptr) {
        std::puts(kNoPng);
        return 1;
    }
    return 0;
}

namespace {

// Loads snd/bounce.wav into one effect record played on `channel`, at full
// volume, centred, once. 0 on success; 1 after printing the error line.
int loadBounce(SND_Data& sound, int channel)
{
    // The mixer closes the file stream itself.
    sound.chunk = Mix_LoadWAV_RW(SDL_RWFromFile("snd/bounce.wav", "rb"), 1);
    if (sound.chunk == nullptr) {
        std::printf("Mix_LoadWAV error occurred: %s\n", SDL_GetError());
        return 1;
    }
    sound.volume = 255;
    sound.distance = 0;
    sound.angle = 0;
    sound.channel = channel;
    sound.loops = 0;
    return 0;
}

} // namespace

int loadSounds()
{
    // Quirk: two loads of one file: each effect has its own sample and its
    // own channel, so a paddle hit and a wall bounce can sound together,
    // while two hits in quick succession cut each other off. A failed second
    // load leaves the first loaded: the process ends right after.
    if (loadBounce(hitSound, 1) != 0)
        return 1;
    return loadBounce(wallSound, 2);
}

void resetAll()
{
    Players[0].reset();
    Players[1].reset();
    resetGame = 1; // the first step measures nothing of the time before the game
    initPlayers();
}

void waitOutFrame(Uint32 frameStart)
{
    waitFrameOut(frameStart, minFrameMs);
}

void updateInputs()
{
    drainEvents(); // dropped unread; a window-close request is noted
    SDL_PumpEvents();
    Uint8* keys = SDL_GetKeyState(nullptr);

    // Quirk: down wins when both keys are held, and no key held stops the
    // paddle at once: the keys set the speed afresh every frame.
    if (keys[SDLK_DOWN])
        Players[0].setSpeed(humanSpeed);
    else if (keys[SDLK_UP])
        Players[0].setSpeed(-humanSpeed);
    else
        Players[0].setSpeed(0.0);

    if (numPlayers == 2) {
        // Left Alt wins when both keys are held.
        if (keys[SDLK_LALT])
            Players[1].setSpeed(humanSpeed);
        else if (keys[SDLK_SPACE])
            Players[1].setSpeed(-humanSpeed);
        else
            Players[1].setSpeed(0.0);
    } else if (numPlayers == 1) {
        aiUpdate();
    }

    if (TrovBall.isPaused()) {
        // Quirk: while the ball waits, two draws advance the generator.
        // Their values (0 or 1) never change the serve, which always goes
        // right and down; they only shift the speeds later paddle hits draw.
        static_cast<void>(getRandom(2));
        static_cast<void>(getRandom(2));
    }

    // The rest of the frame still runs; a win in it outranks the abandon.
    // Mend: a window-close request leaves the game as Escape does (and the
    // next menu quits); it was once dropped, and the close button did
    // nothing.
    if (keys[SDLK_ESCAPE] || closeRequested)
        quitFlag = quitAbandoned;
}

void aiUpdate()
{
    int ballCentre = TrovBall.pos.y + TrovBall.pos.h / 2;
    int paddleCentre = Players[1].pos.y + Players[1].pos.h / 2;
    int step = paddleCentre > ballCentre ? paddleCentre - ballCentre : ballCentre - paddleCentre;
    if (step > aiMaxStep)
        step = aiMaxStep;

    // Quirk: speed in proportion to the distance, up to a human's: the
    // paddle slows down over its last pixels, stops only on its target, and
    // loses a ball that moves faster vertically than it can follow.
    int speed = 0;
    if (TrovBall.isPaused()) {
        // Towards the court's middle line. The step is still the distance to
        // the ball, which is the same while the ball waits at the centre.
        if (paddleCentre < courtMiddleY)
            speed = step;
        else if (paddleCentre > courtMiddleY)
            speed = -step;
    } else {
        if (paddleCentre < ballCentre)
            speed = step;
        else if (paddleCentre > ballCentre)
            speed = -step;
    }
    Players[1].setSpeed(static_cast<double>(speed));
}

void updateState()
{
    static Uint32 lastTime = 0; // the second reading of the previous step

    Uint32 t1 = SDL_GetTicks();
    if (resetGame != 0) {
        // Quirk: the first step of a game counts as 30 ms (plus whatever
        // passes until t2), whatever came before it.
        lastTime = t1 - firstFrameMs;
        resetGame = 0;
    }
    // Taken in every frame; t1 serves only to restart the clock.
    Uint32 t2 = SDL_GetTicks();
    // The 32-bit difference read as signed: right across the counter's wrap.
    timeScaler = static_cast<float>(static_cast<Sint32>(t2 - lastTime)) / timeUnitMs;

    Players[0].move(timeScaler);
    Players[1].move(timeScaler);

    int result = TrovBall.move(timeScaler);
    if (result > 0) {
        // 1: out on the right, the left side scores; 2: the right side scores.
        Players[result - 1].incScore();
    } else if (result < 0) {
        playOrSay(&wallSound);
    }

    // Quirk: a hit registers only once the ball's left edge has gone more
    // than its own width past the paddle's face, at the screen edge behind
    // the paddle. The widths are whatever the last drawing left in pos.
    // Quirk: both paddles are tested where the ball's step landed, not along
    // its way, so one long step can carry it through a paddle's hit band.
    if (collisionDetectRIRmW(Players[0].pos, TrovBall.pos, -TrovBall.pos.w, 0)) {
        TrovBall.bounceX(Players[0].pos.x + Players[0].pos.w);
        hitSound.angle = 270; // the listener's left
        playOrSay(&hitSound);
    }
    // Tested also after a left hit, on the ball as that hit left it.
    if (collisionDetectRIRmW(Players[1].pos, TrovBall.pos, 0, TrovBall.pos.w)) {
        TrovBall.bounceX(Players[1].pos.x - TrovBall.pos.w);
        hitSound.angle = 90; // the listener's right
        playOrSay(&hitSound);
    }

    lastTime = t2;
}

void checkWinConditions()
{
    // Quirk: quitFlag is never cleared here, so a win outranks an Escape
    // held in the same frame. The right side is asked last, so it would win
    // a tie.
    if (Players[0].getScore() >= winningScore)
        quitFlag = quitLeftWon;
    if (Players[1].getScore() >= winningScore)
        quitFlag = quitRightWon;
}

void drawScreen()
{
    // Nothing is cleared: the background repaints the whole court.
    drawBackground();
    drawHUD();
    drawPlayers();
    drawBall();
    if (TrovBall.isPaused())
        drawFaceoff();
    SDL_Flip(screen);
}

void drawBackground()
{
    src = {0, 0, static_cast<Uint16>(bgGame->w), static_cast<Uint16>(bgGame->h)};
    dest = src;
    SDL_UpperBlit(bgGame, &src, screen, &dest);
}

void drawHUD()
{
    // Quirk: left score: its left edge at x = 112 and its top row at y = -1,
    // above the screen, so the blit cuts that row off; the right score
    // starts at row 0.
    // Mend: a score whose text did not render is left out of this frame:
    // nothing sizes or blits it, and the next frame tries again.
    SDL_Surface* left = renderScore(0);
    dest.x = scoreInset;
    dest.y = leftScoreTop;
    dest.w = left != nullptr ? static_cast<Uint16>(left->w) : 0;
    dest.h = left != nullptr ? static_cast<Uint16>(left->h) : 0;
    if (left != nullptr)
        SDL_UpperBlit(left, nullptr, screen, &dest);

    // Right score: its right edge 112 pixels from the right screen edge, at
    // x = 208. The blit above leaves dest.x at 112 (clipping moves only an x
    // left of the screen); the sum is done in int and stored back on purpose.
    SDL_Surface* right = renderScore(1);
    int rightW = right != nullptr ? right->w : 0;
    dest.x = static_cast<Sint16>(screenWidth - dest.x - rightW);
    dest.y = rightScoreTop;
    dest.w = static_cast<Uint16>(rightW);
    dest.h = right != nullptr ? static_cast<Uint16>(right->h) : 0;
    if (right != nullptr)
        SDL_UpperBlit(right, nullptr, screen, &dest);
}

void drawPlayers()
{
    // The paddles' own pos are the destinations; they lie wholly on the
    // screen, so the blit's write-back leaves them as they are.
    SDL_UpperBlit(sprites, &Players[0].clip, screen, &Players[0].pos);
    SDL_UpperBlit(sprites, &Players[1].clip, screen, &Players[1].pos);
}

void drawBall()
{
    // Quirk: the ball's own pos is the destination, and the blit writes the
    // clipped rectangle back into it. Over the left edge x becomes 0 and w
    // the visible width; over the right edge w shrinks; off screen w and h
    // become 0. The next step continues from those values.
    SDL_UpperBlit(sprites, &TrovBall.clip, screen, &TrovBall.pos);
    // Mend: a ball clipped away whole left of or above the screen is put on
    // its edge (x or y 0), as classic SDL 1.2's blit does; sdl12-compat
    // 1.2.68 and later leave the place as it was. So the ball's state is the
    // same on every SDL 1.2. No game draws the ball there (a step that takes
    // x to -w or less puts it out, and y stays between the walls), so games
    // go as they always have.
    if (TrovBall.pos.w == 0 || TrovBall.pos.h == 0) {
        if (TrovBall.pos.x < 0)
            TrovBall.pos.x = 0;
        if (TrovBall.pos.y < 0)
            TrovBall.pos.y = 0;
    }
}

void drawFaceoff()
{
    // Quirk: the narrow label shows at a serve delay of 3 or more (never in
    // a game played normally) and in the frame in which a side has won, so
    // "MATCH!" flashes for one frame only.
    int paused = TrovBall.isPaused();
    if (paused < 4 && Players[0].getScore() < winningScore && Players[1].getScore() < winningScore)
        src = wideFaceoff;
    else
        src = narrowFaceoff;
    // Centred on x = 160 with the half width rounded down; bottom edge on y = 238.
    dest = {static_cast<Sint16>(courtMiddleX - src.w / 2),
            static_cast<Sint16>(faceoffBottom - src.h), src.w, src.h};
    SDL_UpperBlit(sprites, &src, screen, &dest);
}

void drawGameOver(int winner)
{
    // Tiles column by column from the top left; the last column and row are
    // cut by the screen's edges (one pixel column, nine pixel rows).
    src = tile;
    dest.w = src.w;
    dest.h = src.h;
    for (int x = 0; x < screenWidth; x += src.w) {
        for (int y = 0; y < screenHeight; y += src.h) {
            dest.x = static_cast<Sint16>(x);
            dest.y = static_cast<Sint16>(y);
            SDL_UpperBlit(sprites, &src, screen, &dest);
        }
    }

    // The banner is centred on x = 160 (160 - 174); the screen cuts 14
    // columns on the left, and the blit writes (0, 88, 320, 27) into dest.
    src = banner;
    dest = {static_cast<Sint16>(courtMiddleX - src.w / 2), gameOverBannerTop, src.w, src.h};
    SDL_UpperBlit(sprites, &src, screen, &dest);

    // The left winner's banner, or the one a banner's height and a row above.
    src.y = static_cast<Sint16>(leftWinnerBanner.y - (src.h + 1) * winner);
    // Quirk: dest.x is not set again. It is the 0 the banner's blit left, so
    // the winner banner starts 14 sheet columns further left than the banner
    // above it.
    dest.y = static_cast<Sint16>(winnerBannerBase + src.h);
    dest.h = src.h;
    SDL_UpperBlit(sprites, &src, screen, &dest);

    SDL_Flip(screen);
    // Quirk: no input is read while the picture stays; every key is ignored.
    SDL_Delay(gameOverHoldMs);
}
