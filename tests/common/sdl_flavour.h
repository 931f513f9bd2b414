// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Which SDL 1.2 this process has loaded: classic 1.2.15 or the SDL2-based
// sdl12-compat (Debian 12's libsdl1.2-compat; the only SDL 1.2 of Debian 13
// and testing). The one way the tests tell them apart; scripts ask the
// sdl_flavour tool, which answers the same from the same environment.
#pragma once

// True under sdl12-compat, false under classic SDL 1.2.
bool sdlIsCompat();

// "compat" or "classic".
const char* sdlFlavour();

// Whether a blit clipped away whole (nothing of it on the destination)
// leaves its destination's x and y as they were. Classic SDL 1.2.15 and
// sdl12-compat up to Debian 12's 1.2.60 move them onto the clip rectangle
// (x = 0 for a rectangle left of the screen) before setting w and h to 0;
// sdl12-compat 1.2.68 (Debian 13) and later only set w and h to 0.
bool sdlKeepsPlaceOfBlitClippedAway();
