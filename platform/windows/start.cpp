// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The Windows program's entry. A windowed program starts at WinMain (by way
// of mingw's own main, -lmingw32); this one makes the program's folder the
// working folder, sets up the program's lines (platform.h), then runs the
// program's main, which SDL 1.2's header names SDL_main on Windows.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform.h"

extern "C" int SDL_main(int argc, char** argv);
extern "C" void SDL_SetMainReady(void);

void enterProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return;
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        SetCurrentDirectoryW(path.substr(0, slash).c_str());
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    enterProgramFolder();
    startLines();
    SDL_SetMainReady();
    int status = SDL_main(__argc, __argv);
    noteMainStatus(status);
    return status;
}
