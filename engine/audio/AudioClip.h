// AudioClip: a sound as PCM, loaded from content/sounds/<name>.wav or .ogg and referenced in
// content as "sound:<name>". Clips are decoded once (WAV through SDL, OGG through stb_vorbis)
// into 16-bit stereo at 44100 Hz, the mixer's format, and cached by name for the whole run.
// A missing or unreadable clip is a content error: it is logged once and Load returns null.
//
// Depends on SDL2 and stb_vorbis (in the .cpp only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Fields.h"

namespace ry {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr float kMaxLengthSeconds = 600.0f;  // longer files are refused

    // The clip content/sounds/<name>.wav (or .ogg), cached; null (error logged once) when missing.
    static const AudioClip* Load(const std::string& name);
    // True when the file for `name` is there (whether or not it loads).
    static bool Exists(const std::string& name);
    // Decodes a file outside the cache; null with a reason when it cannot.
    static std::unique_ptr<AudioClip> FromFile(const std::string& path, std::string name, std::string& error);
    // A clip from interleaved 16-bit samples of any rate and 1 or 2 channels (tests, generated sounds).
    static std::unique_ptr<AudioClip> FromPcm(std::string name, const int16_t* samples, size_t frames, int channels,
                                              int sampleRate);
    // Drops every cached clip. Only while nothing plays them (tests that switch content roots).
    static void ClearCache();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_name; }
    float Length() const { return m_length; }  // seconds
    // The loudest sample, 0 .. 1 of full scale (the mixer's headroom works from it).
    float Peak() const { return m_peak; }
    // Interleaved stereo samples at kSampleRate.
    const std::vector<int16_t>& Samples() const { return m_samples; }
    size_t Frames() const { return m_samples.size() / kChannels; }

    // The mixer's view of this clip (owned by the audio system while its device is open).
    void* MixerChunk() const { return m_chunk; }
    void SetMixerChunk(void* chunk) const { m_chunk = chunk; }

private:
    AudioClip() = default;
    void MeasurePeak();

    std::string m_name;
    float m_length = 0.0f;
    float m_peak = 0.0f;
    std::vector<int16_t> m_samples;
    mutable void* m_chunk = nullptr;
};

template <>
struct ResourceTraits<AudioClip> {
    static constexpr bool kIsResource = true;
    static constexpr const char* kScheme = "sound";
    static const AudioClip* Load(const std::string& name) { return AudioClip::Load(name); }
    static bool Exists(const std::string& name) { return AudioClip::Exists(name); }
};

}  // namespace ry
