// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// game: one game, from loading its assets to its end screen.
#pragma once

#include <SDL.h>

#include "sound.h"

extern SDL_Surface* bgGame;  // img/game.png, the court
extern SDL_Surface* sprites; // img/game-sprites.png, the sprite sheet
extern SND_Data hitSound;    // paddle hit, channel 1
extern SND_Data wallSound;   // wall bounce, channel 2
extern int resetGame;        // 1: the next simulation step restarts the frame clock

// The shortest a frame may last, in milliseconds; startGame waits it out.
// Unthrottled, a frame takes well under a millisecond here, every truncated
// step comes out as 0 px and nothing on the court moves. At 30 ms the time scale is 0.5: the ball
// steps its 7 px a frame, a human paddle 5 px, and every horizontal step of
// the ball is 6 px or more, so a ball that gets past the left paddle leaves
// the court instead of clinging to the left edge.
inline constexpr Uint32 minFrameMs = 30;

// Plays one game; ends the process with status 1 if its assets do not load.
void startGame();
int loadImages();
int loadSounds();
void resetAll();
// Waits with SDL_Delay until minFrameMs have passed since frameStart (an
// SDL_GetTicks reading); a frame that already took that long does not wait.
void waitOutFrame(Uint32 frameStart);

void updateInputs();
void aiUpdate();
void updateState();
void checkWinConditions();
void drawScreen();
void drawBackground();
void drawHUD();
void drawPlayers();
void drawBall();
void drawFaceoff();
void drawGameOver(int winner);
