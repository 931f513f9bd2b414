// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The one way the C++ tests wait for a child process with a deadline and
// end one that overruns it: SIGTERM first, so that a launcher can stop what
// it started, then SIGKILL after a grace time. The child runner (child.h)
// and the package tests' command runner both reap through it.
#pragma once

#include <chrono>
#include <sys/types.h>

// Between SIGTERM and SIGKILL when a child is ended at its deadline.
inline constexpr std::chrono::milliseconds stopGrace{5000};

// Waits up to `timeout` for the child `pid` to end, then ends it as above
// if it still runs, and reaps it: its wait status goes to `wstatus`. True
// when it ended within the timeout by itself.
bool reapChild(pid_t pid, std::chrono::milliseconds timeout, int& wstatus,
               std::chrono::milliseconds grace = stopGrace);
