// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include <gtest/gtest.h>

#include <cstdint>

#include "randgen.h"

namespace {

// Pins the random generator to exact numbers: a state set by hand must lead to a known draw and a
// known next state. The state is global and every draw advances it, so the tests set it before
// drawing. The rows chain: state 0 leads to 12345, whose own row draws 6, the second value of the
// six-draw sequence.
struct Step {
    std::int32_t before;
    std::int32_t after;
    unsigned int of14;
    unsigned int of2;
};

TEST(Random, WorkedTable)
{
    const Step table[] = {
        {0, 12345, 13, 1},
        {1, 1103527590, 6, 0},
        {-1, -1103502900, 7, 1},
        {12345, -740551042, 6, 0},
    };
    for (const Step& s : table) {
        SCOPED_TRACE(testing::Message() << "from state " << s.before);
        setRandomState(s.before);
        EXPECT_EQ(getRandom(14), s.of14) << "getRandom(14)";
        EXPECT_EQ(getRandomState(), s.after) << "state after one draw";
        // The first draw moved the state on, so it is set again to make both ranges start from the
        // same state.
        setRandomState(s.before);
        EXPECT_EQ(getRandom(2), s.of2) << "getRandom(2)";
    }
}

TEST(Random, SixDrawsFromStateZero)
{
    setRandomState(0);
    const unsigned int expected[] = {13, 6, 0, 4, 9, 5};
    int draw = 0;
    for (unsigned int e : expected)
        EXPECT_EQ(getRandom(14), e) << "getRandom(14), draw " << ++draw << " from state 0";
}

TEST(Random, OneAlwaysGivesZeroAndStillAdvances)
{
    setRandomState(0);
    EXPECT_EQ(getRandom(1), 0u) << "getRandom(1) from state 0";
    EXPECT_EQ(getRandomState(), 12345) << "state after getRandom(1) from state 0";
    // Draw 1 was made above, so the loop's draws are numbered from 2.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(getRandom(1), 0u) << "getRandom(1), draw " << i + 2 << " from state 0";
}

// Solve seed * 1103515245 + 12345 == target (mod 2^32) with the inverse of
// the multiplier, so the remainder's edge cases can be reached directly.
std::int32_t stateGiving(std::uint32_t target)
{
    std::uint32_t a = 1103515245u;
    // An odd number is its own inverse modulo 8, so the start is right in 3 bits; each round
    // doubles that to 6, 12, 24 and then past 32.
    std::uint32_t inv = a; // Newton's iteration for the inverse modulo 2^32
    for (int i = 0; i < 5; ++i)
        inv *= 2u - a * inv;
    return static_cast<std::int32_t>((target - 12345u) * inv);
}

TEST(Random, RemainderEdges)
{
    // The kept state is the signed remainder by 2147483647: both 2147483647 and -2147483647 leave
    // 0, while 0x80000000, read as -2147483648, leaves -1.
    const struct {
        std::uint32_t product;
        std::int32_t state;
    } cases[] = {
        {2147483647u, 0},
        {0x80000000u, -1},
        {static_cast<std::uint32_t>(-2147483647), 0},
    };
    for (const auto& c : cases) {
        setRandomState(stateGiving(c.product));
        getRandom(14);
        EXPECT_EQ(getRandomState(), c.state)
            << "state kept when the step gives " << static_cast<std::int32_t>(c.product);
    }
}

TEST(Random, NegativeStatesStayInRange)
{
    setRandomState(-1);
    for (int i = 0; i < 10000; ++i) {
        SCOPED_TRACE(testing::Message() << "draw " << i + 1 << " from state -1");
        EXPECT_LT(getRandom(14), 14u) << "getRandom(14) out of range";
    }
}

TEST(Random, NonPositiveArgumentGivesZero)
{
    // The lowest int is written as a subtraction because 2147483648 does not fit an int.
    for (int n : {0, -1, -2147483647 - 1}) {
        setRandomState(0);
        EXPECT_EQ(getRandom(n), 0u) << "getRandom(" << n << ") from state 0";
        EXPECT_EQ(getRandomState(), 12345) << "state after getRandom(" << n << ") from state 0";
    }
}

} // namespace
