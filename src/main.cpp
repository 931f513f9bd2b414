// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// main: the program entry and the menu/game cycle.
#include "main.h"

#include <cstdio>

#include "game.h"
#include "init.h"
#include "lines.h"
#include "menu.h"
#include "randgen.h"

int main(int, char**)
{
    // Mend: line-buffered even into a pipe or a file, so a log keeps every
    // line that was printed if the process is killed.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);

    initRandom();
    if (initGame() != 0) {
        std::puts(kStartFailed);
        return 1;
    }
    // showMenu's result: 0 after a chosen entry, 1 when its assets did not
    // load (it has then set numPlayers to 0, so the loop ends).
    int menuResult = 0;
    // numPlayers is read afresh each time: the menu changes it.
    while (numPlayers != 0) {
        menuResult = showMenu();
        if (numPlayers != 0)
            startGame();
    }
    quitGame();
    // Mend: a menu that could not load its pictures or its sound is a
    // failure, not a normal end: the media are shut down as after the quit
    // entry, but without the exit line and with status 1.
    if (menuResult != 0)
        return 1;
    std::puts(kExiting);
    return 0;
}
