// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// For the harness on Windows (tests/windows/compat/posix.h): the reaper's
// poll() on a process's pidfd, which Windows never hands out.
#pragma once
struct pollfd {
    int fd;
    short events;
    short revents;
};
#define POLLIN 1
inline int poll(pollfd*, unsigned long, int)
{
    return -1;
}
