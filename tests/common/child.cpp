// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "child.h"
#include "reap.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

const char* const unset = "\x01unset";

namespace {

// The child writes its report to a file beside its captured output, one
// record per write, so that records from several threads never mix:
//   "F <line> <file length> <message length>\n" file message   a failed check
//   "A ..." the same, for a fatal one (ASSERT_*)
//   "R\n"                                                      the body returned
void writeRecord(int fd, const std::string& record)
{
    const char* p = record.data();
    size_t left = record.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

void reportFailure(int fd, const std::string& file, int line, const std::string& message,
                   bool fatal = false)
{
    writeRecord(fd, std::string(fatal ? "A " : "F ") + std::to_string(line) + " " +
                        std::to_string(file.size()) + " " + std::to_string(message.size()) + "\n" +
                        file + message);
}

// Sends every failed check made in the child to the parent as it happens,
// in place of whatever would have taken it there (the running test's own
// record, or a reporter that a test set up around runChild).
class ReportToParent : public testing::ScopedFakeTestPartResultReporter {
public:
    ReportToParent(InterceptMode mode, int fd)
        : ScopedFakeTestPartResultReporter(mode, nullptr), fd_(fd)
    {
    }
    void ReportTestPartResult(const testing::TestPartResult& result) override
    {
        if (!result.failed())
            return;
        reportFailure(fd_, result.file_name() ? result.file_name() : "", result.line_number(),
                      result.message(), result.fatally_failed());
    }

private:
    int fd_;
};

// A child's reporters, held here so that they never count as leaked
// (volatile: stores that nothing reads would be left out).
ReportToParent* volatile reporters[2];

struct Failure {
    std::string file;
    int line;
    std::string message;
    bool fatal = false;
};

// What the child's report says: its failed checks, and whether it returned.
bool readReport(const std::string& path, std::vector<Failure>& failures)
{
    std::string text = readFile(path);
    bool returned = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t eol = text.find('\n', at);
        if (eol == std::string::npos)
            break;
        std::string head = text.substr(at, eol - at);
        at = eol + 1;
        if (head == "R") {
            returned = true;
            continue;
        }
        char kind = 0;
        int line = 0;
        size_t fileLength = 0, messageLength = 0;
        if (std::sscanf(head.c_str(), "%c %d %zu %zu", &kind, &line, &fileLength, &messageLength) !=
                4 ||
            (kind != 'F' && kind != 'A') || at + fileLength + messageLength > text.size())
            break; // cut short: the child died while writing
        failures.push_back({text.substr(at, fileLength), line,
                            text.substr(at + fileLength, messageLength), kind == 'A'});
        at += fileLength + messageLength;
    }
    return returned;
}

ChildResult run(const ChildSetup& setup, const std::function<int()>& body,
                std::vector<Failure>& failures, const std::source_location& where)
{
    std::fflush(stdout);
    std::string dir = makeTempDir();
    std::string outPath = dir + "/stdout";
    std::string reportPath = dir + "/report";
    ChildResult result;
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        close(fd);
        std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
        int report = open(reportPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        // Both live until the child ends: one for this thread, one for the others.
        reporters[0] = new ReportToParent(ReportToParent::INTERCEPT_ONLY_CURRENT_THREAD, report);
        reporters[1] = new ReportToParent(ReportToParent::INTERCEPT_ALL_THREADS, report);
        for (const auto& [name, value] : setup.env) {
            if (value == unset)
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        if (!setup.cwd.empty() && chdir(setup.cwd.c_str()) != 0) {
            reportFailure(report, where.file_name(), static_cast<int>(where.line()),
                          "the child could not enter " + setup.cwd + ": " + std::strerror(errno));
            _exit(120);
        }
        int rc = 0;
        try {
            rc = body();
        } catch (const std::exception& e) {
            reportFailure(report, where.file_name(), static_cast<int>(where.line()),
                          std::string("the child's body threw: ") + e.what());
        } catch (...) {
            reportFailure(report, where.file_name(), static_cast<int>(where.line()),
                          "the child's body threw something that is no std::exception");
        }
        std::fflush(stdout);
        writeRecord(report, "R\n");
        _exit(rc);
    }
    if (pid < 0) {
        failures.push_back({where.file_name(), static_cast<int>(where.line()),
                            std::string("fork failed: ") + std::strerror(errno), false});
        return result;
    }
    int wstatus = 0;
    result.timedOut = !reapChild(pid, std::chrono::seconds(setup.timeoutSeconds), wstatus);
    if (WIFEXITED(wstatus))
        result.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        result.signal = WTERMSIG(wstatus);
    result.returned = readReport(reportPath, failures);
    result.output = readFile(outPath);
    result.lines = splitLines(result.output);
    for (const Failure& f : failures)
        result.failures.push_back(f.file + ":" + std::to_string(f.line) + ": " + f.message);
    std::filesystem::remove_all(dir);
    return result;
}

void addFailures(const std::vector<Failure>& failures)
{
    for (const Failure& f : failures)
        ADD_FAILURE_AT(f.file.c_str(), f.line)
            << (f.fatal ? "in the child process, fatal (the rest of its function was skipped):\n"
                        : "in the child process:\n")
            << f.message;
}

} // namespace

std::string ChildResult::ending() const
{
    if (timedOut)
        return "was still running at its deadline and was killed";
    if (returned)
        return "returned";
    if (status >= 0)
        return "exited with status " + std::to_string(status);
    if (signal != 0)
        return "was killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    return "could not be started";
}

ChildResult runChild(const ChildSetup& setup, const std::function<void()>& body,
                     std::source_location where)
{
    std::vector<Failure> failures;
    ChildResult r = run(
        setup,
        [&] {
            body();
            return 0;
        },
        failures, where);
    addFailures(failures);
    if (r.timedOut || (!r.returned && !setup.endsItself))
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "the child " << r.ending() << " before its body returned; it printed:\n"
            << r.output;
    return r;
}
