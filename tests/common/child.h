// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Runs a piece of a test in a child process, with its own environment,
// working directory and captured standard output, so that SDL start-up and
// its failures never touch the test runner itself.
//
// Inside the child, check with GoogleTest's own EXPECT_* and ASSERT_* as
// anywhere else. Every failed check is sent back to this process as it
// happens and becomes a failure of the running test here, at the child's
// file and line, with its message and the values it saw:
//
//     ChildResult r = runChild({.env = {{"SDL_VIDEODRIVER", "dummy"}}, .cwd = dir}, [] {
//         ASSERT_EQ(initGame(), 0) << "start-up failed";
//         EXPECT_EQ(screen->w, 320) << "display width";
//     });
//     EXPECT_EQ(r.lines, expectedLines);
//
// The child's exit status carries nothing. The body is expected to return;
// a child that exits or dies before that fails the test with how it ended
// and what it printed. Where ending the process is the behaviour under test
// (the game's exit(1), a signal), set endsItself and compare r.status or
// r.signal in the test.
#pragma once

#include <functional>
#include <map>
#include <source_location>
#include <string>
#include <vector>

#include "files.h" // readFile, makeTempDir, splitLines: the runner's own, and its users'

// The value that unsets a variable in a child's env.
extern const char* const unset;

struct ChildSetup {
    // Variables set in the child before the body runs; unset unsets one.
    std::map<std::string, std::string> env = {};
    // The child's working directory; empty keeps this process's.
    std::string cwd = {};
    // The body ends the process itself, on purpose; the test checks how.
    bool endsItself = false;
    // A child still running after this long is ended (reap.h), and the test fails.
    int timeoutSeconds = 120;
};

struct ChildResult {
    bool returned = false;             // the body ran to its end
    int status = -1;                   // exit status; -1 when the child did not exit normally
    int signal = 0;                    // the signal that ended the child, or 0
    bool timedOut = false;             // killed after ChildSetup::timeoutSeconds
    std::string output;                // everything it wrote to standard output
    std::vector<std::string> lines;    // the same, line by line
    std::vector<std::string> failures; // its failed checks, each "file:line: message"

    // How the child ended, in words: "returned", "exited with status 1",
    // "was killed by signal 11 (Segmentation fault)".
    std::string ending() const;
};

// Runs body in a child process set up as setup says, reports the child's
// failed checks as failures of the current test (see above) and returns how
// it ended and what it printed.
ChildResult runChild(const ChildSetup& setup, const std::function<void()>& body,
                     std::source_location where = std::source_location::current());
