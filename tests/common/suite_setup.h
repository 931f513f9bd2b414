// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// A test suite's shared set-up that fails every test of the suite when it
// fails. GoogleTest marks the tests of a suite whose SetUpTestSuite failed
// as skipped, and CTest shows a skipped test as such, so a whole area could
// go missing from a run that stays green. Instead the set-up's failed checks
// are kept, and each test repeats them as its own fatal failure:
//
//     static SuiteSetUp shared;
//     static void SetUpTestSuite() { shared.run([] { ASSERT_EQ(startMedia(), ""); }); }
//     void SetUp() override { ASSERT_NO_FATAL_FAILURE(shared.check()); }
#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class SuiteSetUp {
public:
    // Runs body, keeping its failed checks (from any thread) instead of
    // reporting them to the suite.
    void run(const std::function<void()>& body)
    {
        failures.clear();
        testing::TestPartResultArray seen;
        {
            testing::ScopedFakeTestPartResultReporter keep(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &seen);
            body();
        }
        for (int i = 0; i < seen.size(); ++i)
            if (seen.GetTestPartResult(i).failed())
                failures.push_back(seen.GetTestPartResult(i));
    }

    // In each test: every kept failure, as a failure of the running test at
    // the set-up's own file and line; fatal when there is any.
    void check() const
    {
        for (const testing::TestPartResult& f : failures)
            ADD_FAILURE_AT(f.file_name() ? f.file_name() : "?", f.line_number())
                << "in the test suite's shared set-up:\n"
                << f.message();
        if (!failures.empty())
            FAIL() << "the test suite's shared set-up failed; the test cannot run";
    }

private:
    std::vector<testing::TestPartResult> failures;
};
