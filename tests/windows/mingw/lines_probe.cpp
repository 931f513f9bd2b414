// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2027 The Quorvel developers
// The program's lines (platform/windows/lines.cpp) at the process's end, as
// the program ends: the probe starts them, prints LINE through them and
// returns from main. Once they have ended (their exit hook has run), it
// holds that none of their reader threads ends before the process does:
// under wine a thread still on its way out as the process ends can crash
// the process with SIGSEGV. Status 0; 3 when a reader ended, 4 when the
// lines started no thread.
//
//   lines_probe LINE
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "platform.h"

namespace {

// How long the readers must outlive the lines' end: a reader that returns
// ends within a few milliseconds.
constexpr DWORD holdMs = 1000;

std::vector<HANDLE> readers;

std::set<DWORD> threadsNow()
{
    std::set<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ids;
    THREADENTRY32 entry;
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            ids.insert(entry.th32ThreadID);
    }
    CloseHandle(snapshot);
    return ids;
}

// Runs after the lines' own exit hook, which was registered after it.
void holdReaders()
{
    DWORD n = static_cast<DWORD>(readers.size());
    DWORD woke = WaitForMultipleObjects(n, readers.data(), FALSE, holdMs);
    if (woke < WAIT_OBJECT_0 + n) {
        std::fprintf(stderr, "lines_probe: a reader of the lines ended at the process's end\n");
        std::fflush(stderr);
        _exit(3);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::atexit(holdReaders);
    std::set<DWORD> before = threadsNow();
    startLines();
    for (DWORD id : threadsNow()) {
        if (before.count(id) != 0)
            continue;
        HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, id);
        if (thread != nullptr)
            readers.push_back(thread);
    }
    if (readers.empty()) {
        std::fprintf(stderr, "lines_probe: the lines started no thread\n");
        std::fflush(stderr);
        _exit(4);
    }
    std::printf("%s\n", argc > 1 ? argv[1] : "");
    noteMainStatus(0);
    return 0;
}
