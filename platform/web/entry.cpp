// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The web build's entry point. The program's own main is compiled under the
// name quorvelMain (platform/web/CMakeLists.txt); this one calls it and ends
// the process through exit() with its status. With asyncify, a main that has
// waited (SDL_Delay, a flip) returns to no one: without the exit the page
// would never learn that the program ended, nor with what status.
#include <cstdlib>

int quorvelMain(int argc, char** argv);

int main(int argc, char** argv)
{
    std::exit(quorvelMain(argc, argv));
}
