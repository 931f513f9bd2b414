// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The program's lines on Windows (platform.h): standard output and standard
// error each become a pipe, read by a thread that passes what comes to the
// stream's first destination (when the program was given one) and to the log
// file. At the process's end the pipes are closed and drained, so the last
// line reaches both; after a failure a message box shows the last lines and
// where the log is, since a windowed program's player sees no console.
//
// A program that Explorer or a shortcut starts has no standard handles: its
// descriptors 0 to 2 lead nowhere, and its C streams to no descriptor
// (stdout's is -2). The descriptors are first opened on NUL, so that the
// pipes take their numbers, and each stream is then pointed at its own.
//
// Each copy of the program running at once keeps a log of its own: a log
// another copy holds open is shared with no writer, so the next copy writes
// quorvel-2.log, and so on.
//
// Wine does not always end a reader's wait on a pipe whose last writer has
// gone, when the process ends through exit() from deep in the program (a
// game whose pictures failed to load); a reader that has not seen the end
// within drainMs is left to the process's end. It has read everything by
// then: the pipe is empty once the writer's last line has been passed on.
// A reader that has seen the end waits for the process's end too, rather
// than ending: under wine, a thread still on its way out while the process
// ends can kill the process with SIGSEGV after the program's last line.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shlobj.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <mutex>
#include <string>
#include <vector>
#include <thread>

#include "lines.h"
#include "platform.h"

namespace {

// A pipe's buffer: far more than the program prints in a frame.
constexpr unsigned pipeBytes = 64 * 1024;
// The longest the process's end waits for its readers to see the pipes end.
constexpr auto drainMs = std::chrono::milliseconds(1000);

// The most copies at once that each get a log (quorvel.log, quorvel-2.log,
// ... quorvel-9.log); a tenth writes none.
constexpr int maxCopies = 9;
// The last lines a failure's message box shows.
constexpr size_t boxLines = 8;
// The longest line the box shows whole, in bytes.
constexpr size_t boxLineBytes = 200;

std::FILE* logFile = nullptr;
// The state the readers share with the rest of the program is never
// destroyed: a reader that still waits on its pipe when the process ends
// (wine, above) may wake after the static objects' destructors have run.
std::wstring& logPath = *new std::wstring;
std::mutex& logMutex = *new std::mutex;
// The program's last lines and the one being written, under logMutex.
std::vector<std::string>& lastLines = *new std::vector<std::string>;
std::string& partLine = *new std::string;
// Whether the program's last word was its menu's first line rather than
// its last (before either, it is about to show the menu).
std::atomic<bool> inMenu{true};

// The status the program's main returned, or -1 while it runs (a process
// that ends before, through exit(), ended on a failure).
int mainStatus = -1;
// The readers still running, under logMutex; `drained` tells of each end.
int readers = 0;
std::condition_variable& drained = *new std::condition_variable;

struct Stream {
    std::FILE* file;
    int fd;       // 1 or 2
    int original; // where the stream led before, or -1
};
Stream streams[2] = {{stdout, 1, -1}, {stderr, 2, -1}};

// The local application data folder: %LOCALAPPDATA%, as Windows sets it for
// every user, or the known folder when it is unset.
std::wstring localAppData()
{
    const wchar_t* env = _wgetenv(L"LOCALAPPDATA");
    if (env != nullptr && *env != L'\0')
        return env;
    PWSTR path = nullptr;
    std::wstring found;
    if (SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path) == S_OK)
        found = path;
    CoTaskMemFree(path);
    return found;
}

// The log, written afresh, held open so that no other copy writes it; its
// path goes into logPath.
std::FILE* openLog()
{
    std::wstring base = localAppData();
    if (base.empty())
        return nullptr;
    std::wstring folder = base + L"\\Quorvel";
    CreateDirectoryW(folder.c_str(), nullptr);
    for (int copy = 1; copy <= maxCopies; ++copy) {
        std::wstring path = folder + L"\\quorvel";
        if (copy > 1)
            path += L"-" + std::to_wstring(copy);
        path += L".log";
        HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_SHARING_VIOLATION)
                continue; // another copy's
            return nullptr;
        }
        int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY | _O_WRONLY);
        std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, "wb");
        if (file == nullptr) {
            if (fd >= 0)
                _close(fd);
            else
                CloseHandle(h);
            return nullptr;
        }
        logPath = path;
        return file;
    }
    return nullptr;
}

// Keeps the last boxLines lines of what passed, under logMutex.
void keepLines(const char* text, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '\r')
            continue;
        if (c != '\n') {
            if (partLine.size() < boxLineBytes)
                partLine += c;
            continue;
        }
        if (partLine == kShowingMenu)
            inMenu = true;
        else if (partLine == kExitingMenu)
            inMenu = false;
        lastLines.push_back(partLine);
        partLine.clear();
        if (lastLines.size() > boxLines)
            lastLines.erase(lastLines.begin());
    }
}

std::wstring wide(const std::string& utf8)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

BOOL CALLBACK hideWindow(HWND window, LPARAM)
{
    ShowWindow(window, SW_HIDE);
    return TRUE;
}

// The failure's message box: the program's last lines and the log's path.
// The game's window, frozen since the failure, goes first.
void showFailure()
{
    std::wstring text = L"Quorvel stopped because of an error.";
    if (!lastLines.empty() || !partLine.empty()) {
        text += L" Its last lines:\n\n";
        for (const std::string& line : lastLines)
            text += wide(line) + L"\n";
        if (!partLine.empty())
            text += wide(partLine) + L"\n";
    } else {
        text += L"\n";
    }
    if (!logPath.empty())
        text += L"\nEverything it said is in its log:\n" + logPath;
    else
        text += L"\nIt could write no log.";
    EnumThreadWindows(GetCurrentThreadId(), hideWindow, 0);
    MessageBoxW(nullptr, text.c_str(), L"Quorvel", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void pass(Stream* s, int from)
{
    char buffer[4096];
    for (;;) {
        int n = _read(from, buffer, sizeof buffer);
        if (n <= 0)
            break;
        if (s->original >= 0)
            _write(s->original, buffer, static_cast<unsigned>(n));
        std::lock_guard<std::mutex> hold(logMutex);
        keepLines(buffer, static_cast<size_t>(n));
        if (logFile != nullptr) {
            std::fwrite(buffer, 1, static_cast<size_t>(n), logFile);
            std::fflush(logFile);
        }
    }
    _close(from);
    {
        std::lock_guard<std::mutex> hold(logMutex);
        --readers;
        drained.notify_all();
    }
    // A reader never ends of itself (above): the process's end ends it.
    for (;;)
        Sleep(INFINITE);
}

void endLines()
{
    for (Stream& s : streams) {
        std::fflush(s.file);
        // The pipe's last writer goes: the stream leads where it led before
        // (or nowhere), and its reader sees the end.
        if (s.original >= 0)
            _dup2(s.original, s.fd);
        else
            _close(s.fd);
    }
    std::unique_lock<std::mutex> hold(logMutex);
    drained.wait_for(hold, drainMs, [] { return readers == 0; });
    if (logFile != nullptr)
        std::fclose(logFile);
    logFile = nullptr;
    if (mainStatus != 0)
        showFailure();
}

} // namespace

// Descriptors 0 to 2 that lead nowhere (no standard handles) lead to NUL,
// so that the pipes made next never take their numbers.
void fillStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (_get_osfhandle(fd) >= 0)
            continue;
        int nul = _open("NUL", _O_RDWR | _O_BINARY);
        if (nul >= 0 && nul != fd) {
            _dup2(nul, fd);
            _close(nul);
        }
    }
}

void startLines()
{
    fillStandardDescriptors();
    logFile = openLog();
    for (Stream& s : streams) {
        int ends[2];
        if (_pipe(ends, pipeBytes, _O_BINARY | _O_NOINHERIT) != 0)
            continue;
        s.original = _dup(s.fd);
        if (_dup2(ends[1], s.fd) != 0) {
            _close(ends[0]);
            _close(ends[1]);
            continue;
        }
        _close(ends[1]);
        // A stream the C library found no descriptor for at the start
        // leads nowhere even now; mingw's has no call that points a stream
        // at a descriptor, so it is told its own here.
        if (_fileno(s.file) != s.fd)
            s.file->_file = s.fd;
        {
            std::lock_guard<std::mutex> hold(logMutex);
            ++readers;
        }
        std::thread(pass, &s, ends[0]).detach();
    }
    std::atexit(endLines);
}

bool programInMenu()
{
    return inMenu;
}

void noteMainStatus(int status)
{
    std::lock_guard<std::mutex> hold(logMutex);
    mainStatus = status;
}

void flushLines()
{
    std::fflush(stdout);
    std::fflush(stderr);
}
