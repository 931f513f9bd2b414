// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// menu: the main menu with its three entries and the ball-style choice.
#pragma once

#include <SDL.h>

extern SDL_Surface* bgMenu;   // img/menu.png
extern SDL_Surface* menuOpts; // img/menu-opts.png, the three highlight strips

// Runs the menu until an entry is chosen. 0 normally; 1 when an asset did
// not load, with numPlayers set to 0.
int showMenu();
// Draws the highlight of entry `option` (0 to 2) onto the screen, without a
// flip. First it erases whatever rectangle dest holds, by copying the
// background's own pixels back over it; the menu keeps the previous
// highlight (or, on the first call, the whole background) there. Leaves the
// new highlight, as drawn, in dest.
void switchOption(int option);
