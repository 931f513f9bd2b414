// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Commands for the package tests, run to their end with their output kept.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "files.h"

struct RunOptions {
    std::map<std::string, std::string> env; // added to (or replacing) the tests' own
    std::string cwd;                        // empty: the tests' own
    std::chrono::milliseconds timeout{60000};
};

struct RunResult {
    int status = -1; // exit status, or -1 when killed or not started
    std::string out;
    std::string err;
};

// Runs argv[0] (looked up in PATH) to its end, or ends it at the timeout
// (reap.h).
RunResult run(const std::vector<std::string>& argv, const RunOptions& options = {});
