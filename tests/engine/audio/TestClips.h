// Clips for audio tests: a tone of an exact length, made in memory.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

inline std::unique_ptr<ry::AudioClip> Tone(float seconds, float amplitude = 0.8f, int rate = 44100) {
    const size_t frames = static_cast<size_t>(std::lround(seconds * static_cast<float>(rate)));
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(amplitude * 32767.0f * std::sin(2.0f * 3.14159265f * 440.0f * i / rate));
    return ry::AudioClip::FromPcm("tone", samples.data(), frames, 1, rate);
}

}  // namespace audiotest
