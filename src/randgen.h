// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// randgen: the program's one source of randomness, a 32-bit linear
// congruential generator seeded once from the clock.
#pragma once

#include <cstdint>

// Seeds the generator with the low 32 bits of the calendar time.
void initRandom();

// Advances the state once and returns a value from 0 to n - 1.
// An n of 0 or less still advances the state and returns 0.
unsigned int getRandom(int n);

// The raw state, for tests and recorded sessions that must replay a game.
void setRandomState(std::int32_t state);
std::int32_t getRandomState();
