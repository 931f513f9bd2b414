// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "reap.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// How often the end is looked for where the kernel cannot say (no pidfd).
constexpr std::chrono::milliseconds pollStep{10};

// Waits up to `timeout` for the child to end, without reaping it; true if it
// has. `fd` is its pidfd, or -1.
bool ends(pid_t pid, int fd, std::chrono::milliseconds timeout)
{
    if (fd >= 0) {
        pollfd p = {fd, POLLIN, 0};
        int ready;
        auto deadline = Clock::now() + timeout;
        do {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            ready = poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
        } while (ready < 0 && errno == EINTR);
        return ready > 0;
    }
    siginfo_t info{};
    auto deadline = Clock::now() + timeout;
    for (;;) {
        info.si_pid = 0;
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid)
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(pollStep);
    }
}

} // namespace

bool reapChild(pid_t pid, std::chrono::milliseconds timeout, int& wstatus,
               std::chrono::milliseconds grace)
{
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    bool byItself = ends(pid, fd, timeout);
    if (!byItself) {
        kill(pid, SIGTERM);
        if (!ends(pid, fd, grace))
            kill(pid, SIGKILL);
    }
    if (fd >= 0)
        close(fd);
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    return byItself;
}
