// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// main: the program entry and the menu/game cycle.
#include "main.h"

#include <cstdio>

#include "game.h"
#include "init.h"
#include "menu.h"
#include "randgen.h"

int main(int, char**)
{
    // Line-buffered even into a pipe or a file, so a log keeps every line
    // that was printed if the process is killed.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);

    initRandom();
    if (initGame() != 0) {
        std::puts("Some errors occurred during initialization.");
        return 1;
    }
    // numPlayers is read afresh each time: the menu changes it.
    while (numPlayers != 0) {
        showMenu();
        if (numPlayers != 0)
            startGame();
    }
    quitGame();
    std::puts("Quorvel is exiting normally.");
    return 0;
}
