#include "game.h"

// Filled in by the game module's own work.
void startGame() {}
