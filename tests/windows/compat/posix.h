// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// What the harness (tests/common) asks of POSIX and mingw-w64's C library
// has not, for the recorded session built for Windows (tests/windows/mingw):
// every file of the harness sees it first (-include). The session runs in
// the test's own process, so the child-process runner and its reaper only
// have to compile: fork() answers that it cannot, as a system without
// processes to spare would. What the session does use works: environment
// variables, temporary folders.
#pragma once

// M_PI and the other constants of <cmath>, as glibc gives them.
#define _USE_MATH_DEFINES

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

inline int setenv(const char* name, const char* value, int overwrite)
{
    if (!overwrite && std::getenv(name) != nullptr)
        return 0;
    return _putenv_s(name, value);
}

inline int unsetenv(const char* name)
{
    return _putenv_s(name, "");
}

// A folder made from a template ending in XXXXXX.
inline char* mkdtemp(char* name)
{
    if (_mktemp_s(name, std::strlen(name) + 1) != 0 || _mkdir(name) != 0)
        return nullptr;
    return name;
}

inline int mkfifo(const char*, int)
{
    errno = ENOSYS;
    return -1;
}

inline pid_t fork()
{
    errno = ENOSYS;
    return -1;
}

inline pid_t waitpid(pid_t, int*, int)
{
    errno = ECHILD;
    return -1;
}

inline int kill(pid_t, int)
{
    errno = ESRCH;
    return -1;
}

inline const char* strsignal(int)
{
    return "a signal";
}

#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef SIGKILL
#define SIGKILL 9
#endif
#ifndef WNOHANG
#define WNOHANG 1
#endif
#define WIFEXITED(status) (((status)&0x7f) == 0)
#define WEXITSTATUS(status) (((status) >> 8) & 0xff)
#define WIFSIGNALED(status) (((status)&0x7f) != 0)
#define WTERMSIG(status) ((status)&0x7f)

// The reaper's wait for a child's end without reaping it.
typedef int id_t;
enum idtype_t { P_PID = 1 };
struct siginfo_t {
    pid_t si_pid;
    int si_status;
    int si_code;
};
#define WEXITED 4
#define WNOWAIT 0x01000000
inline int waitid(idtype_t, id_t, siginfo_t*, int)
{
    errno = ECHILD;
    return -1;
}
