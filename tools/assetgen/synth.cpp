// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "synth.h"

#include "canvas.h" // sinTurns

#include <cstdio>

namespace {

// A soft square: the first three odd harmonics, so nothing reaches past
// a few kHz and the tone stays free of aliasing.
double softSquare(double phase)
{
    return sinTurns(phase) + sinTurns(3 * phase) * 0.28 + sinTurns(5 * phase) * 0.1;
}

int16_t toSample(double v)
{
    if (v > 1)
        v = 1;
    if (v < -1)
        v = -1;
    double s = v * 32767.0;
    return static_cast<int16_t>(s < 0 ? s - 0.5 : s + 0.5);
}

// Fixed linear congruential noise in [-1, 1].
struct Noise {
    uint32_t state = 12345;
    double next()
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 8388608.0 - 1.0;
    }
};

} // namespace

std::vector<int16_t> makeBounce()
{
    const int n = sampleRate * 90 / 1000; // 90 ms
    const int attack = sampleRate * 2 / 1000;
    const int release = sampleRate * 4 / 1000;
    std::vector<int16_t> out(n);
    double phase = 0, env = 1, click = 1, lp = 0;
    Noise noise;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / n;
        double freq = 640 - 220 * t; // 640 Hz falling to 420 Hz
        phase += freq / sampleRate;
        if (phase >= 1)
            phase -= 1;
        double tone = softSquare(phase) * 0.62 * env;
        // A little low-passed noise for the knock of the hit.
        lp += (noise.next() - lp) * 0.25;
        double knock = lp * 0.5 * click;
        double v = tone + knock;
        if (i < attack)
            v *= static_cast<double>(i) / attack;
        if (i >= n - release)
            v *= static_cast<double>(n - i) / release;
        out[i] = toSample(v * 0.8);
        env *= 0.99945;  // about -19 dB over the sound
        click *= 0.9955; // gone after a few milliseconds
    }
    return out;
}

std::vector<int16_t> makeMenuMove()
{
    const int n = sampleRate * 60 / 1000; // 60 ms
    const int second = sampleRate * 24 / 1000;
    const int attack = sampleRate * 1 / 1000;
    const int release = sampleRate * 4 / 1000;
    std::vector<int16_t> out(n);
    double phase = 0, env = 1;
    for (int i = 0; i < n; ++i) {
        double freq = i < second ? 988.0 : 1319.0; // B5, then E6
        phase += freq / sampleRate;
        if (phase >= 1)
            phase -= 1;
        // Mostly sine with a little third harmonic: bright but gentle.
        double v = (sinTurns(phase) + sinTurns(3 * phase) * 0.12) * 0.55 * env;
        if (i < attack)
            v *= static_cast<double>(i) / attack;
        if (i >= n - release)
            v *= static_cast<double>(n - i) / release;
        out[i] = toSample(v);
        env *= 0.9997; // falls to about half over the sound
    }
    return out;
}

static void put16(std::vector<unsigned char>& b, unsigned v)
{
    b.push_back(v & 0xff);
    b.push_back((v >> 8) & 0xff);
}

static void put32(std::vector<unsigned char>& b, uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

bool writeWav(const std::vector<int16_t>& samples, const std::string& path)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<unsigned char> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16); // fmt chunk size
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, sampleRate);
    put32(b, sampleRate * 2); // bytes per second
    put16(b, 2);              // bytes per frame
    put16(b, 16);             // bits per sample
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    for (int16_t s : samples)
        put16(b, static_cast<uint16_t>(s)); // two's complement, little-endian

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        return false;
    }
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    if (std::fclose(f) != 0)
        ok = false;
    if (!ok)
        std::perror(path.c_str());
    return ok;
}
