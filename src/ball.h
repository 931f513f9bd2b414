// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// ball: the one ball, its serve delay, movement, wall bounces and the points
// it reports when it leaves the court.
#pragma once

#include <SDL.h>

// Results of Ball::move.
enum {
    BALL_WALL = -1,     // bounced off the top or bottom wall
    BALL_NOTHING = 0,   // held, or moved without touching a wall
    BALL_OUT_RIGHT = 1, // left the court on the right: the left side scores
    BALL_OUT_LEFT = 2   // left the court on the left: the right side scores
};

class Ball {
public:
    SDL_Rect clip{}; // the chosen ball style's region in the sprite sheet
    // On-screen place and size. It is the blit's destination too, and the blit
    // writes the clipped rectangle back; move() continues from that.
    SDL_Rect pos{};
    double speedX = 0.0;    // + is right
    double speedY = 0.0;    // + is down
    double pauseTime = 0.0; // serve delay; the ball is held while it is above 0

    Ball();
    ~Ball();

    // Serves: centres the ball by its clip's size, both speeds 14.0, and a
    // serve delay of `delay` units.
    void resetBall(int delay);
    // 0 while the ball is in play (pauseTime 0 or less). While it waits, the
    // whole part of pauseTime plus 1: 4 at a delay of exactly 3.0, then 3, 2
    // and 1 just before the serve. The faceoff label depends on that value:
    // 4 or more draws the narrow label instead of the wide one.
    int isPaused();
    // Runs down the serve delay, or moves the ball and bounces it off a wall;
    // returns one of the BALL_ results above.
    int move(float timeScale);
    // Sends the ball back from a paddle, its left edge at x.
    void bounceX(int x);
    // The game never calls these three; they are kept as part of the class,
    // and the unit tests use them.
    void bounceY(int y);
    void setSpeed(double x, double y);
    void setWorldPos(short x, short y);
};
