// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "proc.h"

#include "reap.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In the child: set up its environment, folder and output, then exec.
[[noreturn]] void execChild(const std::vector<std::string>& argv, const RunOptions& options,
                            int outFd, int errFd)
{
    // Ended with the test: a test killed at its timeout leaves nothing running.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The log descriptors close on exec, but the copies dup2 makes do not, so the command keeps
    // its output open as 1 and 2.
    dup2(outFd, 1);
    dup2(errFd, 2);
    // A command that reads its input meets end of file at once instead of waiting on a terminal.
    int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, 0);
    for (const auto& [name, value] : options.env)
        setenv(name.c_str(), value.c_str(), 1);
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0)
        _exit(126);
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // execvp finds the end of the arguments by this null; the other pointers borrow argv's
    // strings.
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when exec fails, so the caller sees 127, not -1. _exit skips the exit handlers
    // and stdio buffers copied from the test.
    _exit(127);
}

} // namespace

// Output goes to files, not pipes, so a command that prints a lot never blocks while the parent
// just waits.
RunResult run(const std::vector<std::string>& argv, const RunOptions& options)
{
    std::string dir = makeTempDir();
    std::string outPath = dir + "/out", errPath = dir + "/err";
    RunResult result;
    int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (outFd >= 0 && errFd >= 0 && !argv.empty()) {
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0)
            execChild(argv, options, outFd, errFd);
        int wstatus = 0;
        // An exit with 3 gives 3; a failed fork or death by a signal leaves -1.
        if (pid > 0 && reapChild(pid, options.timeout, wstatus) && WIFEXITED(wstatus))
            result.status = WEXITSTATUS(wstatus);
    }
    if (outFd >= 0)
        close(outFd);
    if (errFd >= 0)
        close(errFd);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    std::filesystem::remove_all(dir);
    return result;
}
