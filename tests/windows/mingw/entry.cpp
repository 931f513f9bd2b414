// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The Windows session test's entry: a console program's main, which runs the
// tests' own main (tests/game/support.cpp), named SDL_main by SDL 1.2's
// header on Windows.
extern "C" int SDL_main(int argc, char** argv);
extern "C" void SDL_SetMainReady(void);

int main(int argc, char** argv)
{
    SDL_SetMainReady();
    return SDL_main(argc, argv);
}
