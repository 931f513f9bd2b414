// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "proc.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Between SIGTERM and SIGKILL when a child is ended early.
constexpr std::chrono::seconds kStopGrace{5};

// In the child: set up its environment, folder and output, then exec.
[[noreturn]] void execChild(const std::vector<std::string>& argv, const RunOptions& options,
                            int outFd, int errFd)
{
    // Ended with the test: a test killed at its timeout leaves nothing running.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    dup2(outFd, 1);
    dup2(errFd, 2);
    int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, 0);
    for (const auto& [name, value] : options.env)
        setenv(name.c_str(), value.c_str(), 1);
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0)
        _exit(126);
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

int decodeStatus(int wstatus)
{
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

}  // namespace

RunResult run(const std::vector<std::string>& argv, const RunOptions& options)
{
    std::string dir = makeTempDir();
    RunResult result;
    {
        Child child(argv, options, dir + "/out", dir + "/err");
        result.status = child.wait(options.timeout);
    }
    result.out = readFile(dir + "/out");
    result.err = readFile(dir + "/err");
    std::remove((dir + "/out").c_str());
    std::remove((dir + "/err").c_str());
    rmdir(dir.c_str());
    return result;
}

Child::Child(const std::vector<std::string>& argv, const RunOptions& options,
             const std::string& outPath, const std::string& errPath)
{
    int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (outFd < 0 || errFd < 0 || argv.empty()) {
        done_ = true;
    } else {
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0)
            execChild(argv, options, outFd, errFd);
        if (pid_ < 0)
            done_ = true;
    }
    if (outFd >= 0)
        close(outFd);
    if (errFd >= 0)
        close(errFd);
}

Child::~Child()
{
    end();
}

void Child::end()
{
    if (done_ || pid_ <= 0)
        return;
    // A launcher given the time to stop what it started; then no more.
    kill(pid_, SIGTERM);
    auto deadline = Clock::now() + kStopGrace;
    while (running() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    done_ = true;
    status_ = -1;
}

bool Child::running()
{
    if (done_)
        return false;
    int wstatus = 0;
    if (waitpid(pid_, &wstatus, WNOHANG) == pid_) {
        done_ = true;
        status_ = decodeStatus(wstatus);
    }
    return !done_;
}

int Child::wait(std::chrono::milliseconds timeout)
{
    auto deadline = Clock::now() + timeout;
    while (running()) {
        if (Clock::now() >= deadline) {
            end();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
}

ProgramInX::ProgramInX(const std::vector<std::string>& argv, const RunOptions& options,
                       const std::string& outPath, const std::string& errPath)
    : displayFile_(makeTempDir() + "/display"),
      launcher_(
          [&] {
              std::vector<std::string> cmd = {QUORVEL_PYTHON, QUORVEL_BLACKBOX, "run",
                                              "--display-file", displayFile_};
              for (const auto& [name, value] : options.env)
                  cmd.insert(cmd.end(), {"--env", name + "=" + value});
              cmd.push_back("--");
              cmd.insert(cmd.end(), argv.begin(), argv.end());
              return cmd;
          }(),
          RunOptions{{}, options.cwd, options.timeout}, outPath, errPath)
{
}

std::string ProgramInX::waitForDisplay(std::chrono::milliseconds timeout)
{
    // The launcher renames the finished file into place: it is there whole or not at all.
    auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline && launcher_.running()) {
        auto lines = splitLines(readFile(displayFile_));
        if (!lines.empty())
            return lines.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
}
