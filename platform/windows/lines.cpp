// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The program's lines on Windows (platform.h): standard output and standard
// error each become a pipe, read by a thread that passes what comes to the
// stream's first destination (when the program was given one) and to the log
// file. At the process's end the pipes are closed and drained, so the last
// line reaches both.
//
// Wine does not always end a reader's wait on a pipe whose last writer has
// gone, when the process ends through exit() from deep in the program (a
// game whose pictures failed to load); a reader that has not seen the end
// within kDrainMs is left to the process's end. It has read everything by
// then: the pipe is empty once the writer's last line has been passed on.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shlobj.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <mutex>
#include <string>
#include <thread>

#include "platform.h"

namespace {

// A pipe's buffer: far more than the program prints in a frame.
constexpr unsigned kPipeBytes = 64 * 1024;
// The longest the process's end waits for its readers to see the pipes end.
constexpr auto kDrainMs = std::chrono::milliseconds(1000);

std::FILE* logFile = nullptr;
std::mutex logMutex;
// The readers still running, under logMutex; `drained` tells of each end.
int readers = 0;
std::condition_variable drained;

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

std::FILE* openLog()
{
    std::wstring base = localAppData();
    if (base.empty())
        return nullptr;
    std::wstring folder = base + L"\\Quorvel";
    CreateDirectoryW(folder.c_str(), nullptr);
    return _wfopen((folder + L"\\quorvel.log").c_str(), L"wb");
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
        if (logFile != nullptr) {
            std::fwrite(buffer, 1, static_cast<size_t>(n), logFile);
            std::fflush(logFile);
        }
    }
    _close(from);
    std::lock_guard<std::mutex> hold(logMutex);
    --readers;
    drained.notify_all();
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
    drained.wait_for(hold, kDrainMs, [] { return readers == 0; });
    if (logFile != nullptr)
        std::fclose(logFile);
    logFile = nullptr;
}

} // namespace

void startLines()
{
    logFile = openLog();
    for (Stream& s : streams) {
        int ends[2];
        if (_pipe(ends, kPipeBytes, _O_BINARY | _O_NOINHERIT) != 0)
            continue;
        s.original = _dup(s.fd);
        if (_dup2(ends[1], s.fd) != 0) {
            _close(ends[0]);
            _close(ends[1]);
            continue;
        }
        _close(ends[1]);
        {
            std::lock_guard<std::mutex> hold(logMutex);
            ++readers;
        }
        std::thread(pass, &s, ends[0]).detach();
    }
    std::atexit(endLines);
}

void flushLines()
{
    std::fflush(stdout);
    std::fflush(stderr);
}
