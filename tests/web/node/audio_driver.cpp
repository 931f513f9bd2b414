// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// What the game tests need under node besides the page's layer (their
// CMakeLists.txt wraps SDL_AudioInit with the linker's --wrap): SDL2's audio
// on its emscripten driver, the one that runs without threads, whatever
// driver the test start-up names.

extern "C" {

int __real_SDL_AudioInit(const char* driver);

int __wrap_SDL_AudioInit(const char* driver)
{
    (void)driver;
    return __real_SDL_AudioInit("emscripten");
}
}
