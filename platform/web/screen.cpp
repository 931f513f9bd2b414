// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The game's own state that the page reads to know which screen it is on
// (web/held.js): after the menu's "Exiting menu." line, numPlayers says
// whether a game for one or two players follows, or the end.
#include <emscripten.h>

#include "init.h"

extern "C" EMSCRIPTEN_KEEPALIVE int webPlayers()
{
    return numPlayers;
}
