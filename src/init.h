// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// init: the program's shared state, media start-up and shutdown, and the
// placement of paddles and ball at the start of every game.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include "ball.h"
#include "player.h"

// Index 0 is the left paddle (player 1), index 1 the right paddle
// (player 2, or the computer in a one-player game).
extern Player Players[2];
extern Ball TrovBall;

extern SDL_Surface* screen; // the 320x240 display; SDL_Quit frees it
// The score font at 15 points, opened once by initGame and used by every
// game. Nothing calls TTF_CloseFont on it: it lives until TTF_Quit, in
// quitGame, ends the font library at shutdown.
extern TTF_Font* font;
extern SDL_Color txtClr;          // score colour: black, never changed
extern SDL_Surface* scoreText[2]; // last rendered scores, left and right; each null or live

// Scratch rectangles of the background, label, score, game-over and menu
// blits. dest keeps what the last blit wrote back into it, and three users
// rely on that: the right score's place (drawHUD), the winner's banner
// (drawGameOver) and the menu's erasing of its last highlight (switchOption).
extern SDL_Rect src;
extern SDL_Rect dest;

// How the menu and the game loop end: one of the values below.
extern int quitFlag;
// The values of quitFlag. 1 means "done" to the menu and "the left side won"
// to a game; it has a name for each.
inline constexpr int quitRunning = 0;    // keep running
inline constexpr int quitMenuDone = 1;   // the menu: an entry was chosen
inline constexpr int quitLeftWon = 1;    // a game: the left side has won
inline constexpr int quitRightWon = 2;   // a game: the right side has won
inline constexpr int quitAbandoned = -1; // a game: left with Escape
extern int numPlayers;                   // 0 quit, 1 against the computer, 2 two players
extern int ballType;                     // ball style 0 to 3
extern float timeScaler;                 // the last frame's length in units of 60 ms

// Opens SDL (audio and video), the mixer, the display and the font.
// 0 when all is open; 1 after printing the failing step's line.
int initGame();
// Closes the mixer, SDL and the font library, and says so.
void quitGame();
// Prints the SDL version the program was built with. Start-up never calls
// it; it is kept as the SDL counterpart of the mixer's version line.
void printVersion();
// Places both paddles and the ball for a new game, in the style ballType.
void initPlayers();
