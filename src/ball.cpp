// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "ball.h"

#include "court.h"
#include "randgen.h"

Ball::Ball()
{
    resetBall(3);
}

Ball::~Ball() {}

void Ball::resetBall(int delay)
{
    pos.x = static_cast<Sint16>(courtMiddleX - clip.w / 2);
    pos.y = static_cast<Sint16>(courtMiddleY - clip.h / 2);
    // Quirk: every serve goes right and down, whichever side won the point;
    // the game relies on nothing else.
    speedX = 14.0;
    speedY = 14.0;
    pauseTime = static_cast<double>(delay);
}

int Ball::isPaused()
{
    if (pauseTime <= 0.0)
        return 0;
    return static_cast<int>(pauseTime) + 1;
}

int Ball::move(float timeScale)
{
    double d = static_cast<double>(timeScale);
    // Runs down on every call, in play too; the next serve sets it again.
    // The step and the sum are each rounded to a double, as double
    // arithmetic rounds them: on 32-bit x87 they would otherwise stay in
    // 80-bit registers, and a serve after an exact delay would wait a frame
    // longer. A volatile is a store to memory whatever the compiler's
    // excess-precision mode (GCC 12 has no standard one for C++).
    volatile double step = d / -20.0;
    volatile double left = pauseTime + step;
    pauseTime = left;
    if (pauseTime > 0.0)
        return BALL_NOTHING;

    // Quirk: each step is truncated toward zero and its fraction dropped,
    // not carried to the next frame, so a slow speed moves slower than it is.
    // Quirk: positions are 16 bits and wrap: the sums are made in int and
    // converted back on purpose, so a step of a very long frame can carry
    // the ball round to anywhere on its axis.
    int dx = static_cast<int>(d * speedX);
    pos.x = static_cast<Sint16>(pos.x + dx);
    int dy = static_cast<int>(d * speedY);
    pos.y = static_cast<Sint16>(pos.y + dy);

    // Quirk: pos.w and pos.h are whatever the last blit left: a ball clipped
    // at the left edge is out only once x passes its reduced width.
    if (pos.x <= -static_cast<int>(pos.w)) {
        resetBall(2);
        return BALL_OUT_LEFT;
    }
    if (pos.x > screenWidth + pos.w) {
        resetBall(2);
        return BALL_OUT_RIGHT;
    }
    // Quirk: a wall bounce lands exactly on the limit; the overshoot is not
    // reflected.
    if (pos.y < ballTopLimit) {
        speedY = -speedY;
        pos.y = ballTopLimit;
        return BALL_WALL;
    }
    if (pos.y > ballBottomLimit - pos.h) {
        speedY = -speedY;
        pos.y = static_cast<Sint16>(ballBottomLimit - pos.h);
        return BALL_WALL;
    }
    return BALL_NOTHING;
}

void Ball::bounceX(int x)
{
    pos.x = static_cast<Sint16>(x);
    speedX = -speedX;
    // Quirk: 0.0 to 13.0, so after a paddle hit the ball goes level or down,
    // never up; only the bottom wall turns it upwards.
    speedY = static_cast<double>(getRandom(14));
}

void Ball::bounceY(int y)
{
    pos.y = static_cast<Sint16>(y);
    speedY = -speedY;
}

void Ball::setSpeed(double x, double y)
{
    speedX = x;
    speedY = y;
}

void Ball::setWorldPos(short x, short y)
{
    pos.x = x;
    pos.y = y;
}
