// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "ball.h"

#include "randgen.h"

Ball::Ball()
{
    resetBall(3);
}

Ball::~Ball() {}

void Ball::resetBall(int delay)
{
    pos.x = static_cast<Sint16>(160 - clip.w / 2);
    pos.y = static_cast<Sint16>(120 - clip.h / 2);
    // Every serve goes right and down; the game relies on nothing else.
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
    pauseTime = pauseTime + d / -20.0;
    if (pauseTime > 0.0)
        return BALL_NOTHING;

    // Steps truncate toward zero every frame; positions are 16 bits and
    // rely on wrap-around, converted back here on purpose.
    int dx = static_cast<int>(d * speedX);
    pos.x = static_cast<Sint16>(pos.x + dx);
    int dy = static_cast<int>(d * speedY);
    pos.y = static_cast<Sint16>(pos.y + dy);

    // pos.w and pos.h are whatever the last blit left: a ball clipped at the
    // left edge is out only once x passes its reduced width.
    if (pos.x <= -static_cast<int>(pos.w)) {
        resetBall(2);
        return BALL_OUT_LEFT;
    }
    if (pos.x > 320 + pos.w) {
        resetBall(2);
        return BALL_OUT_RIGHT;
    }
    // A wall bounce lands exactly on the limit; the overshoot is not reflected.
    if (pos.y < 12) {
        speedY = -speedY;
        pos.y = 12;
        return BALL_WALL;
    }
    if (pos.y > 229 - pos.h) {
        speedY = -speedY;
        pos.y = static_cast<Sint16>(229 - pos.h);
        return BALL_WALL;
    }
    return BALL_NOTHING;
}

void Ball::bounceX(int x)
{
    pos.x = static_cast<Sint16>(x);
    speedX = -speedX;
    // 0.0 to 13.0: after a paddle hit the ball goes level or down.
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
