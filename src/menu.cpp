#include "menu.h"

#include "init.h"

// Filled in by the menu's own work.
int showMenu()
{
    numPlayers = 0;
    return 0;
}
