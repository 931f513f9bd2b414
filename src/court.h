// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// court: the court's geometry, in screen pixels from the top left corner,
// x to the right and y downwards. The court is the whole screen. The
// program places, moves and draws by these, and the asset generator paints
// the court's pictures to them, so both read them from here. Plain ints,
// without SDL, for the generator's sake.
#pragma once

// The screen the program opens, all of it the court.
inline constexpr int screenWidth = 320;
inline constexpr int screenHeight = 240;
// Its middle: a serve centres the ball on it, the paddles start centred on
// its row, the computer waits on that row, and the faceoff label and the
// game-over banner are centred on its column.
inline constexpr int courtMiddleX = screenWidth / 2;
inline constexpr int courtMiddleY = screenHeight / 2;

// The walls the ball bounces off: its top edge stops on ballTopLimit, its
// bottom edge (y + h) on ballBottomLimit, the first row of the bottom wall.
inline constexpr int ballTopLimit = 12;
inline constexpr int ballBottomLimit = 229;

// The paddles: the left one's x; the right one stands with its right edge
// (x + w) on rightPaddleEdge, one column in from the screen's. A paddle
// stops where pos.y + core.y / 2 reaches paddleTopLimit or pos.y + clip.h -
// core.y / 2 reaches paddleBottomLimit (core and clip from sprites.h).
inline constexpr int leftPaddleX = 1;
inline constexpr int rightPaddleEdge = 318;
inline constexpr int paddleTopLimit = 10;
inline constexpr int paddleBottomLimit = 234;

// The scores: the left one's left edge scoreInset from the screen's left
// edge, the right one's right edge as far from the right edge; their tops.
inline constexpr int scoreInset = 112;
inline constexpr int leftScoreTop = -1;
inline constexpr int rightScoreTop = 0;

// The faceoff label's bottom edge (y + h).
inline constexpr int faceoffBottom = 238;

// The game-over screen: the banner's top row, and the winner banner's top,
// which lies a banner's height below winnerBannerBase.
inline constexpr int gameOverBannerTop = 88;
inline constexpr int winnerBannerBase = 125;

static_assert(courtMiddleX * 2 == screenWidth && courtMiddleY * 2 == screenHeight,
              "the court's middle is a whole pixel");
static_assert(ballTopLimit < ballBottomLimit && ballBottomLimit < screenHeight);
static_assert(rightPaddleEdge < screenWidth && leftPaddleX > 0);
