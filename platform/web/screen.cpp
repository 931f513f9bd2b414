// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The screen the program is on, for the page (web/held.js: its controls
// follow it). The program's main calls the menu under the name
// quorvelShowMenu (platform/web/CMakeLists.txt), which tells the page that
// the menu shows and, once an entry has been chosen, what follows from
// numPlayers: a game for one or for two players, or the end. The page hears
// of it through Module.onScreen; where there is none (node), nothing does.
#include <emscripten.h>

#include "init.h"
#include "menu.h"

// clang-format off
EM_JS(void, pageScreen, (const char* name), {
    if (typeof Module['onScreen'] === 'function')
        Module['onScreen'](UTF8ToString(name));
});
// clang-format on

int quorvelShowMenu();

int quorvelShowMenu()
{
    pageScreen("menu");
    // The browser gets a turn before the menu loads its pictures and shows
    // its first frame: as the program starts, that is a task of its own,
    // after the one that started SDL, so that neither keeps the page's
    // thread long.
    emscripten_sleep(0);
    const int result = showMenu();
    // A menu that could not load its assets has chosen nothing: the program
    // ends, and the page hears of that from its end.
    if (result == 0)
        pageScreen(numPlayers == 1 ? "game1" : numPlayers == 2 ? "game2" : "leaving");
    return result;
}
