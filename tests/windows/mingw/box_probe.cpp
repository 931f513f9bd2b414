// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Finds a message box and reads it, as a player would: waits up to SECONDS
// for a dialog window titled TITLE, prints the texts it shows (UTF-8, each
// control's text between lines "--"), then presses its OK button so that the
// program that showed it goes on. Status 0, or 1 when no such box came.
//
//   box_probe TITLE SECONDS
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// How often the probe looks for the box.
constexpr DWORD lookMs = 50;

std::string utf8(const std::wstring& text)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

BOOL CALLBACK printText(HWND control, LPARAM)
{
    wchar_t name[64];
    GetClassNameW(control, name, 64);
    int n = GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(control, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    if (!text.empty())
        std::printf("--\n%s\n", utf8(text).c_str());
    return TRUE;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: box_probe TITLE SECONDS\n", stderr);
        return 2;
    }
    std::wstring title;
    for (const char* c = argv[1]; *c != '\0'; ++c)
        title += static_cast<wchar_t>(*c);
    DWORD seconds = static_cast<DWORD>(std::atoi(argv[2]));
    DWORD start = GetTickCount();
    HWND box = nullptr;
    // "#32770" is the class of every dialog window, a message box's too.
    while ((box = FindWindowW(L"#32770", title.c_str())) == nullptr) {
        if (GetTickCount() - start > seconds * 1000) {
            std::printf("no box titled %s within %lu s\n", argv[1],
                        static_cast<unsigned long>(seconds));
            return 1;
        }
        Sleep(lookMs);
    }
    EnumChildWindows(box, printText, 0);
    std::fflush(stdout);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return 0;
}
