// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Which SDL 1.2 this process has loaded: classic 1.2.15 or the SDL2-based
// libsdl1.2-compat. The one way the tests tell them apart; scripts ask the
// sdl_flavour tool, which answers the same from the same environment.
#pragma once

// True under libsdl1.2-compat, false under classic SDL 1.2.
bool sdlIsCompat();

// "compat" or "classic".
const char* sdlFlavour();
