// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Child processes for the package tests: commands run to their end with
// their output kept, and a game left running in a private X server while
// keys are sent.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

#include "child.h" // makeTempDir, splitLines, readFile

struct RunOptions {
    std::map<std::string, std::string> env;  // added to (or replacing) the tests' own
    std::string cwd;                         // empty: the tests' own
    std::chrono::milliseconds timeout{60000};
};

struct RunResult {
    int status = -1;  // exit status, or -1 when killed or not started
    std::string out;
    std::string err;
};

// Runs argv[0] (looked up in PATH) to its end, or kills it at the timeout.
RunResult run(const std::vector<std::string>& argv, const RunOptions& options = {});

// A process left running; its standard output and error go to files.
class Child {
public:
    Child(const std::vector<std::string>& argv, const RunOptions& options,
          const std::string& outPath, const std::string& errPath);
    ~Child();  // ends the process if it still runs (SIGTERM, then SIGKILL)
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool running();
    // Waits up to timeout for the end; the exit status, or -1 (killed, or
    // still running at the timeout, and then ended).
    int wait(std::chrono::milliseconds timeout);
    pid_t pid() const { return pid_; }

private:
    void end();
    pid_t pid_ = -1;
    bool done_ = false;
    int status_ = -1;
};

// A program started by the black-box launcher (tests/common/blackbox.py) in
// an X server of its own, the way every black-box test starts one. The
// program gets x11 video, dummy audio and options.env, and runs in
// options.cwd; its standard output and error go to the files named. When
// it ends, or this object goes, the server goes too.
class ProgramInX {
public:
    ProgramInX(const std::vector<std::string>& argv, const RunOptions& options,
               const std::string& outPath, const std::string& errPath);
    ProgramInX(const ProgramInX&) = delete;
    ProgramInX& operator=(const ProgramInX&) = delete;

    // The server's name (":N") once it takes clients; empty when it gave
    // none within the timeout or the launcher ended first.
    std::string waitForDisplay(std::chrono::milliseconds timeout);
    bool running() { return launcher_.running(); }
    // The program's exit status (128 + N after signal N), 125 when the X
    // server did not start, or -1 (still running at the timeout: killed).
    int wait(std::chrono::milliseconds timeout) { return launcher_.wait(timeout); }

private:
    std::string displayFile_;
    Child launcher_;
};

