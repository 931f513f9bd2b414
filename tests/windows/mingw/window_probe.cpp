// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Asks a window whether it answers, as Windows does before it calls a window
// "Not Responding": for SECONDS, every STEP ms it sends the window titled
// TITLE a message that does nothing (WM_NULL) and waits up to TIMEOUT ms for
// the window's thread to handle it. Prints one line:
//
//   asked N answered A longest MS
//
// (MS: the longest wait for an answer, TIMEOUT for one not given). Status 0,
// or 1 when no such window is found.
//
//   window_probe TITLE SECONDS STEP TIMEOUT
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fputs("usage: window_probe TITLE SECONDS STEP TIMEOUT\n", stderr);
        return 2;
    }
    std::string title = argv[1];
    DWORD seconds = static_cast<DWORD>(std::atoi(argv[2]));
    DWORD step = static_cast<DWORD>(std::atoi(argv[3]));
    UINT timeout = static_cast<UINT>(std::atoi(argv[4]));
    HWND window = FindWindowA(nullptr, title.c_str());
    if (window == nullptr) {
        std::printf("no window titled %s\n", title.c_str());
        return 1;
    }
    int asked = 0, answered = 0;
    DWORD longest = 0;
    DWORD start = GetTickCount();
    while (GetTickCount() - start < seconds * 1000) {
        DWORD before = GetTickCount();
        DWORD_PTR result = 0;
        LRESULT ok = SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeout, &result);
        DWORD took = GetTickCount() - before;
        ++asked;
        if (ok != 0)
            ++answered;
        longest = std::max(longest, ok != 0 ? took : static_cast<DWORD>(timeout));
        Sleep(step);
    }
    std::printf("asked %d answered %d longest %lu\n", asked, answered,
                static_cast<unsigned long>(longest));
    return 0;
}
