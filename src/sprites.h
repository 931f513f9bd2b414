// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// sprites: where each picture lies in the sprite sheet img/game-sprites.png,
// in sheet pixels from its top left corner. The program draws from these
// regions and the asset generator paints its pictures into them, so both
// read them from here. Plain ints, without SDL, for the generator's sake.
#pragma once

struct SheetRegion {
    int x, y, w, h;
};

// The paddles, left (player 1) and right, 11 x 50 each.
inline constexpr SheetRegion leftPaddleClip = {1, 1, 11, 50};
inline constexpr SheetRegion rightPaddleClip = {25, 1, 11, 50};
// The inner part of each paddle picture; only its y enters the paddle's
// movement limits.
inline constexpr SheetRegion leftPaddleCore = {3, 6, 8, 39};
inline constexpr SheetRegion rightPaddleCore = {27, 6, 8, 39};

// Ball style 0; style n lies ballStylePitch * n columns to its right.
inline constexpr SheetRegion firstBallClip = {1, 114, 12, 12};
inline constexpr int ballStylePitch = 13;
inline constexpr int ballStyles = 4; // the styles the menu's Tab cycles through

// The faceoff labels: the wide one ("GET READY") while a serve is pending,
// the narrow one ("MATCH!") in the frame in which a side wins.
inline constexpr SheetRegion wideFaceoffLabel = {1, 127, 139, 27};
inline constexpr SheetRegion narrowFaceoffLabel = {142, 127, 83, 27};

// The game-over screen: the tile repeated over the whole screen, the
// "GAME OVER" banner and the two winner banners under it.
inline constexpr SheetRegion gameOverTile = {23, 102, 11, 11};
inline constexpr SheetRegion gameOverBanner = {49, 1, 349, 27};
inline constexpr SheetRegion leftWinnerBanner = {49, 58, 349, 27};
inline constexpr SheetRegion rightWinnerBanner = {49, 30, 349, 27};

// The game takes the winner banner from row leftWinnerBanner.y - (h + 1) *
// winner, with the game-over banner's x, w and h: the regions must agree.
static_assert(rightWinnerBanner.y == leftWinnerBanner.y - (leftWinnerBanner.h + 1));
static_assert(leftWinnerBanner.x == gameOverBanner.x && rightWinnerBanner.x == gameOverBanner.x);
static_assert(leftWinnerBanner.w == gameOverBanner.w && leftWinnerBanner.h == gameOverBanner.h);
static_assert(rightWinnerBanner.w == gameOverBanner.w && rightWinnerBanner.h == gameOverBanner.h);
// The right paddle's picture is the left one's, moved across the sheet.
static_assert(rightPaddleClip.y == leftPaddleClip.y && rightPaddleClip.w == leftPaddleClip.w &&
              rightPaddleClip.h == leftPaddleClip.h);
static_assert(rightPaddleCore.y == leftPaddleCore.y && rightPaddleCore.w == leftPaddleCore.w &&
              rightPaddleCore.h == leftPaddleCore.h);
