// game: one game, from loading its assets to its end screen.
#pragma once

#include <SDL.h>

#include "sound.h"

extern SDL_Surface* bgGame;  // img/game.png, the court
extern SDL_Surface* sprites; // img/game-sprites.png, the sprite sheet
extern SND_Data hitSound;    // paddle hit, channel 1
extern SND_Data wallSound;   // wall bounce, channel 2
extern int resetGame;        // 1: the next simulation step restarts the frame clock

// Plays one game; ends the process with status 1 if its assets do not load.
void startGame();
int loadImages();
int loadSounds();
void resetAll();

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
