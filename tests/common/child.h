// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Runs a piece of a test in a child process, with its own environment,
// working directory and captured standard output, so that SDL start-up and
// its failures never touch the test runner itself.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

struct ChildResult {
    int status = -1;                // exit status; -1 when the child did not exit normally
    std::string output;             // everything it wrote to standard output
    std::vector<std::string> lines; // the same, line by line
};

// The value that unsets a variable in runInChild's env.
extern const char* const kUnset;

// Runs body in a child, in folder cwd (unless empty), with the variables in
// env set (or unset) first; body's result is the child's exit status.
ChildResult runInChild(const std::map<std::string, std::string>& env, const std::string& cwd,
                       const std::function<int()>& body);
ChildResult runInChild(const std::string& cwd, const std::function<int()>& body);

// A fresh empty folder under the system's temporary folder, removed with
// everything in it when the test process ends.
std::string makeTempDir();

std::vector<std::string> splitLines(const std::string& text);
