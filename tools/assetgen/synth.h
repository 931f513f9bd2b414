// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The game's two sound effects, synthesized: 44.1 kHz, 16-bit, mono.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int sampleRate = 44100;

// Paddle hit and wall bounce: a short, round "bop" that drops in pitch.
std::vector<int16_t> makeBounce();
// Menu move: a quick two-note rising "blip".
std::vector<int16_t> makeMenuMove();

// Writes a plain RIFF/WAVE PCM file; returns false and prints the reason on failure.
bool writeWav(const std::vector<int16_t>& samples, const std::string& path);
