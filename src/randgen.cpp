// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "randgen.h"

#include <ctime>

namespace {
// Often negative: the remainder below keeps the sign of the product.
std::int32_t seed = 0;
} // namespace

void initRandom()
{
    seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::time(nullptr)));
}

unsigned int getRandom(int n)
{
    // The product wraps in 32 bits; unsigned arithmetic keeps that defined.
    std::uint32_t m = static_cast<std::uint32_t>(seed) * 1103515245u + 12345u;
    std::int32_t s = static_cast<std::int32_t>(m);
    // Quirk: a signed remainder by 2^31 - 1, which changes almost nothing:
    // 2147483647 and -2147483647 become 0, -2147483648 becomes -1.
    s = s % 2147483647;
    seed = s;
    // Mend: no caller passes 0 or less, but such an n must not divide by zero.
    if (n <= 0)
        return 0;
    std::uint32_t u = static_cast<std::uint32_t>(s);
    return (u / 3u) % static_cast<std::uint32_t>(n);
}

void setRandomState(std::int32_t state)
{
    seed = state;
}

std::int32_t getRandomState()
{
    return seed;
}
