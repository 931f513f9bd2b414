// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// collide: strict point-in-rectangle tests. A is the container, B the
// rectangle whose point is tested; a point on an edge of A is outside.
#pragma once

#include <SDL.h>

// The centre of B lies strictly inside A. The game never calls it.
int collisionDetectPIR(SDL_Rect A, SDL_Rect B);
// The top-left corner of B lies strictly inside A. The game never calls it.
int collisionDetectRIR(SDL_Rect A, SDL_Rect B);
// The top-left corner of B lies strictly inside A once A has been shifted
// right by xOffset and widened by widthChange.
int collisionDetectRIRmW(SDL_Rect A, SDL_Rect B, int xOffset, int widthChange);
