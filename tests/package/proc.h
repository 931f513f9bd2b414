// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Child processes for the package tests: commands run to their end with
// their output kept, a game left running while keys are sent, and a private
// X server.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

#include "child.h" // makeTempDir, splitLines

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
    ~Child();  // kills the process if it still runs
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool running();
    // Waits up to timeout for the end; the exit status, or -1 (killed, or
    // still running at the timeout).
    int wait(std::chrono::milliseconds timeout);
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool done_ = false;
    int status_ = -1;
};

// Xvfb on a display number it picks itself, so test runs can share a machine.
class Xvfb {
public:
    Xvfb();
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    const std::string& display() const { return display_; }  // ":N", empty on failure

private:
    pid_t pid_ = -1;
    std::string display_;
};

std::string readFile(const std::string& path);
