// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// ball: the one ball, its serve delay, movement, wall bounces and the points
// it reports when it leaves the court.
#pragma once

#include <SDL.h>

// Results of Ball::move.
enum {
    BALL_WALL = -1,      // bounced off the top or bottom wall
    BALL_NOTHING = 0,    // held, or moved without touching a wall
    BALL_OUT_RIGHT = 1,  // left the court on the right: the left side scores
    BALL_OUT_LEFT = 2    // left the court on the left: the right side scores
};

class Ball {
public:
    SDL_Rect clip{};  // the chosen ball style's region in the sprite sheet
    // On-screen place and size. It is the blit's destination too, and the blit
    // writes the clipped rectangle back; move() continues from that.
    SDL_Rect pos{};
    double speedX = 0.0;    // + is right
    double speedY = 0.0;    // + is down
    double pauseTime = 0.0; // serve delay; the ball is held while it is above 0

    Ball();
    ~Ball();

    void resetBall(int delay);
    int isPaused();
    int move(float timeScale);
    void bounceX(int x);
    void bounceY(int y);
    void setSpeed(double x, double y);
    void setWorldPos(short x, short y);
};
