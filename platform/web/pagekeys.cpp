// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The keys the page's own controls hold (web/held.js: the touch controls,
// the gamepads), for the layer's key state (sdl12on2/layer12.cpp): SDL2
// scancodes, the keyboard's own, so the program sees the same keys whichever
// way they were pressed. Where there is no page (node), none are held.
#include <emscripten.h>

#include "system.h"

namespace {

// Scancodes 0 to 255: every key the game reads (Left Alt is 226).
const int pageKeyCount = 256;
uint8_t pageKeys[pageKeyCount];

} // namespace

// Asks the page which keys its controls hold now (Module.heldKeys); it
// polls the gamepads for it, so a pad's state is as fresh as the keyboard's.
// clang-format off
EM_JS(void, webAskPage, (uint8_t* keys, int count), {
    HEAPU8.fill(0, keys, keys + count);
    var ask = Module['heldKeys'];
    var held = typeof ask === 'function' ? ask() : [];
    for (var i = 0; i < held.length; ++i)
        if (held[i] >= 0 && held[i] < count)
            HEAPU8[keys + held[i]] = 1;
});
// clang-format on

extern "C" const uint8_t* sysControlKeys(int* count)
{
    webAskPage(pageKeys, pageKeyCount);
    *count = pageKeyCount;
    return pageKeys;
}
