// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "player.h"

#include "court.h"

Player::Player() {}

Player::~Player() {}

void Player::reset()
{
    score = 0.0;
    speed = 0.0;
}

void Player::setWorldPos(short x, short y)
{
    pos.x = x;
    pos.y = y;
}

int Player::getScore()
{
    return static_cast<int>(score);
}

void Player::move(float timeScale)
{
    // Quirk: truncated every frame: the fraction is dropped, not carried
    // over, so a very short frame does not move the paddle at all.
    int dy = static_cast<int>(static_cast<double>(timeScale) * speed);
    int half = core.y / 2;
    // Quirk: pos.y is 16 bits and wraps: the sum is made in int and converted
    // back on purpose. A very long frame (minutes at a human's speed) carries
    // it past 32767, and the wrapped value can land anywhere: below the upper
    // limit it is caught there, but inside the court no limit applies and
    // the paddle simply jumps (95 + 65560 lands at 119).
    pos.y = static_cast<Sint16>(pos.y + dy);
    // Quirk: the limits come from the sprite's core and height, so pos.y
    // stays between 7 and 187; a paddle that reaches either stops dead.
    if (pos.y + half <= paddleTopLimit) {
        pos.y = static_cast<Sint16>(paddleTopLimit - half);
        speed = 0.0;
    }
    // Tested on pos.y as the upper limit left it.
    if (pos.y >= paddleBottomLimit - clip.h + half) {
        pos.y = static_cast<Sint16>(paddleBottomLimit - clip.h + half);
        speed = 0.0;
    }
}

void Player::setSpeed(double s)
{
    speed = s;
}

void Player::incScore()
{
    score = score + 1.0;
}
