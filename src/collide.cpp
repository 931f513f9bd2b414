// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "collide.h"

// Every comparison is made in int, so sums such as x + w never wrap; only the
// paddle test's shifted edge and widened width wrap, on purpose (below).

int collisionDetectPIR(SDL_Rect A, SDL_Rect B)
{
    int cx = B.x + B.w / 2;
    int cy = B.y + B.h / 2;
    return A.x < cx && cx < A.x + A.w && A.y < cy && cy < A.y + A.h;
}

int collisionDetectRIR(SDL_Rect A, SDL_Rect B)
{
    return A.x < B.x && B.x < A.x + A.w && A.y < B.y && B.y < A.y + A.h;
}

int collisionDetectRIRmW(SDL_Rect A, SDL_Rect B, int xOffset, int widthChange)
{
    // Quirk: the adjusted edge and width wrap as if stored back into A's
    // 16-bit fields.
    Sint16 left = static_cast<Sint16>(A.x + xOffset);
    Uint16 width = static_cast<Uint16>(A.w + widthChange);
    return left < B.x && B.x < left + width && A.y < B.y && B.y < A.y + A.h;
}
