// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// player: one paddle. Fields are public; the game's free functions read and
// write them directly.
#pragma once

#include <SDL.h>

class Player {
public:
    SDL_Rect clip{};    // the paddle's region in the sprite sheet
    SDL_Rect core{};    // inner region of the sprite; only its y is used, by the limits
    SDL_Rect pos{};     // on-screen place and size; also the blit's destination
    double speed = 0.0; // pixels per time unit, + is down
    double score = 0.0; // points won; always a whole number

    Player();
    ~Player();

    void reset();
    // The game never calls this; it is kept as part of the class.
    void setWorldPos(short x, short y);
    int getScore();
    void move(float timeScale);
    void setSpeed(double s);
    void incScore();
};
