// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Gamepads on Windows (platform/windows/pads.cpp): SDL2's game controllers
// hold the game's keys, as the page's gamepads do.
#pragma once

#include <stdint.h>

// The screen the program is on, as far as the pads care.
enum class PadScreen {
    menu, // every pad moves the highlight
    game  // the first pad the left paddle, the second the right one
};

// Sets keys[0 .. count) to 1 for each SDL2 scancode a pad holds now (and
// the rest to 0). Opens each game controller plugged in since the last call
// and closes each one unplugged; the first call starts SDL's game
// controllers.
void padKeys(PadScreen screen, uint8_t* keys, int count);
