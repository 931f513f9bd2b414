// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The child-process runner every area uses: what a child's failed checks
// and its ending turn into in the test that ran it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "child.h"

namespace {

// The failures body reports in this test, caught before they count.
std::vector<testing::TestPartResult> failuresOf(const std::function<void()>& body)
{
    testing::TestPartResultArray caught;
    {
        // Intercepting this thread is enough: runChild reads the child's failed checks from its
        // report and raises them again on the thread that called it. The inner block ends the
        // interception, so that later checks count as usual.
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &caught);
        body();
    }
    std::vector<testing::TestPartResult> failures;
    for (int i = 0; i < caught.size(); ++i)
        if (caught.GetTestPartResult(i).failed())
            failures.push_back(caught.GetTestPartResult(i));
    return failures;
}

std::string describe(const std::vector<testing::TestPartResult>& failures)
{
    std::string text;
    for (const auto& f : failures)
        text += std::string("--- ") + (f.file_name() ? f.file_name() : "?") + ":" +
                std::to_string(f.line_number()) + "\n" + f.message() + "\n";
    return text.empty() ? "(no failures)" : text;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    // The sizes are compared first, since the subtraction would wrap around for a text shorter
    // than the tail.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(ChildProcess, FailedChecksAndEndingsBecomeFailuresHere)
{
    struct Case {
        const char* what;
        ChildSetup setup;
        // A plain function pointer, so the lambdas below cannot capture anything.
        void (*body)();
        // One entry per failure expected here, in order: texts its message holds.
        std::vector<std::vector<std::string>> failures;
    };
    // The child's own failed checks come first, then the one runChild adds about the ending. That
    // one is missing where the body throws, because the exception is caught and the child still
    // reports a return; a directory that cannot be entered gives both.
    const Case cases[] = {
        {"checks that fail, the last one fatal",
         {},
         [] {
             int seen = 130;
             EXPECT_EQ(seen, 30) << "points after start-up";
             // The failed ASSERT_TRUE returns from the lambda, so the line after it must add no
             // third failure. To runChild the body has still returned, and no failure about its
             // ending follows.
             ASSERT_TRUE(seen < 0) << "a negative score";
             ADD_FAILURE() << "after a fatal failure the body goes on";
         },
         {{"points after start-up", "130", "30", "in the child process"},
          {"a negative score", "seen < 0", "fatal"}}},
        {"a check that fails on another thread",
         {},
         [] { std::thread([] { EXPECT_EQ(2 + 2, 5) << "on the audio thread"; }).join(); },
         {{"on the audio thread", "2 + 2", "5"}}},
        {"checks that pass",
         {},
         [] {
             EXPECT_EQ(1, 1) << "one";
             std::puts("printed");
         },
         {}},
        {"the body exits before it returns",
         {},
         [] {
             std::puts("last words");
             // _Exit does not flush the stdio buffers, and the expected failure quotes this
             // output.
             std::fflush(stdout);
             std::_Exit(3);
         },
         {{"the child exited with status 3 before its body returned", "last words"}}},
        {"a failed check, then a crash",
         {},
         [] {
             // This failure outlives the crash because it is written to the report as it happens,
             // not when the body returns.
             EXPECT_EQ(7, 8) << "before the crash";
             std::raise(SIGTERM);
         },
         {{"before the crash", "7", "8"},
          {"the child was killed by signal 15 (Terminated) before its body returned"}}},
        {"the body ends the process, as the test expects",
         {.endsItself = true},
         [] { std::exit(1); },
         {}},
        {"the body throws",
         {},
         [] { throw std::runtime_error("no such court"); },
         {{"the child's body threw: no such court"}}},
        {"a working directory that is not there",
         {.cwd = "/nonexistent/quorvel"},
         [] { ADD_FAILURE() << "the body ran anyway"; },
         {{"could not enter /nonexistent/quorvel"},
          {"the child exited with status 120 before its body returned"}}},
        {"a child that never ends",
         {.timeoutSeconds = 1},
         [] {
             // pause() returns after a handled signal, hence the loop; only the one-second
             // deadline ends this child.
             for (;;)
                 pause();
         },
         {{"the child was still running at its deadline and was killed"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<testing::TestPartResult> seen = failuresOf([&] { runChild(c.setup, c.body); });
        // Fatal, because the loop below uses the same index for both lists.
        ASSERT_EQ(seen.size(), c.failures.size()) << "failures reported:\n" << describe(seen);
        for (size_t i = 0; i < seen.size(); ++i) {
            std::string message = seen[i].message();
            for (const std::string& text : c.failures[i])
                EXPECT_NE(message.find(text), std::string::npos)
                    << "failure " << i << " lacks \"" << text << "\":\n"
                    << message;
            // Checks in the child point at themselves, the rest at runChild's caller.
            std::string file = seen[i].file_name() ? seen[i].file_name() : "";
            // Only the end of the path is compared, as the compiler may record the file with any
            // directory before it. runChild's default argument takes the location of its call,
            // which is in this file too.
            EXPECT_TRUE(endsWith(file, "child_test.cpp"))
                << "failure " << i << " points at " << file << ":" << seen[i].line_number();
            EXPECT_GT(seen[i].line_number(), 0) << "failure " << i << " has no line";
        }
    }
}

TEST(ChildProcess, EndingOutputAndSettings)
{
    std::string dir = makeTempDir();
    // Set in this process so that the child inherits it; otherwise "gone=(none)" would hold even
    // if unset did nothing.
    setenv("QUORVEL_CHILD_GONE", "here", 1);
    ChildResult r = runChild(
        {.env = {{"QUORVEL_CHILD_SET", "set"}, {"QUORVEL_CHILD_GONE", unset}}, .cwd = dir}, [] {
            const char* set = std::getenv("QUORVEL_CHILD_SET");
            std::printf("set=%s\n", set ? set : "(none)");
            const char* gone = std::getenv("QUORVEL_CHILD_GONE");
            std::printf("gone=%s\n", gone ? gone : "(none)");
            char cwd[4096];
            // getcwd gives the path with symbolic links resolved, and it is compared with dir as
            // it stands, so makeTempDir's path must not run through a link.
            std::printf("cwd=%s\n", getcwd(cwd, sizeof cwd));
            // The unfinished line stays in the buffer until the runner flushes stdout after the
            // body, and it must still arrive as a line of its own.
            std::printf("no newline");
        });
    // The child changed only its own copy of the environment, so the variable is still set here
    // and would reach later tests.
    unsetenv("QUORVEL_CHILD_GONE");
    EXPECT_EQ(r.ending(), "returned") << "how a child whose body returned ended";
    EXPECT_EQ(r.status, 0) << "a returning body exits with 0";
    EXPECT_EQ(r.signal, 0) << "the signal that ended a child whose body returned";
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{"set=set", "gone=(none)", "cwd=" + dir, "no newline"}))
        << r.output;

    // SIGKILL cannot be caught, so the child gets no chance to report a return. endsItself keeps
    // runChild from counting that as a failure.
    ChildResult killed = runChild({.endsItself = true}, [] { std::raise(SIGKILL); });
    EXPECT_FALSE(killed.returned) << "a killed child's body returned";
    EXPECT_EQ(killed.signal, SIGKILL) << "the child " << killed.ending();
    // The status keeps its initial -1, since a child ended by a signal fills in signal instead.
    EXPECT_EQ(killed.status, -1) << "a killed child has no exit status";
}

} // namespace
