// RIFF WAVE images made by the tests: a canonical 44-byte header ("RIFF",
// "fmt " of 16 bytes, "data") in front of the samples, and the sample
// patterns the audio tests play.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<uint8_t> Wave_Image(const void* samples, uint32_t bytes, uint16_t channels, uint16_t bits,
                                       uint32_t rate) {
    std::vector<uint8_t> w(44 + bytes);
    auto u32 = [&](size_t at, uint32_t v) { std::memcpy(w.data() + at, &v, 4); };
    auto u16 = [&](size_t at, uint16_t v) { std::memcpy(w.data() + at, &v, 2); };
    std::memcpy(w.data(), "RIFF", 4);
    u32(4, 36 + bytes);
    std::memcpy(w.data() + 8, "WAVEfmt ", 8);
    u32(16, 16);
    u16(20, 1);
    u16(22, channels);
    u32(24, rate);
    u32(28, rate * channels * bits / 8);
    u16(32, static_cast<uint16_t>(channels * bits / 8));
    u16(34, bits);
    std::memcpy(w.data() + 36, "data", 4);
    u32(40, bytes);
    if (bytes) std::memcpy(w.data() + 44, samples, bytes);
    return w;
}

inline std::vector<uint8_t> Wave_Image16(const std::vector<int16_t>& samples, uint16_t channels,
                                         uint32_t rate) {
    return Wave_Image(samples.data(), static_cast<uint32_t>(samples.size() * 2), channels, 16, rate);
}

// `frames` frames of a sine of `hz` at `amplitude` (of 32767), every channel
// the same.
inline std::vector<int16_t> Wave_Sine(uint32_t frames, uint16_t channels, uint32_t rate, double hz,
                                      double amplitude = 0.5) {
    std::vector<int16_t> s;
    for (uint32_t i = 0; i < frames; ++i) {
        const auto v =
            static_cast<int16_t>(std::lrint(32767.0 * amplitude * std::sin(2 * M_PI * hz * i / rate)));
        for (uint16_t c = 0; c < channels; ++c) s.push_back(v);
    }
    return s;
}
