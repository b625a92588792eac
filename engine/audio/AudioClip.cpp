/*
 * Turns WAV files, Ogg Vorbis files and raw PCM into clips of 16-bit stereo samples at the mixer's
 * rate, and keeps the clips loaded by name in a cache. Load checks the name, looks in the cache,
 * picks a file and hands it to FromFile, which reads it whole, decodes it and measures its peak.
 * Both decoders and FromPcm pass through Convert, so a clip's samples have one layout whatever the
 * source was. Failures are cached as well, so a bad sound is logged once and not tried again until
 * ClearCache.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace ry {
namespace {

// The cap also keeps a file's byte count well inside an int, which the decoders below cast it to.
constexpr size_t kMaxFileBytes = 64u * 1024u * 1024u;

struct ClipCache {
    std::map<std::string, std::unique_ptr<AudioClip>> clips;  // by file base (content root + name)
    std::map<std::string, bool> failed;                       // reported once
};

ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}

// Anything at the path (a FIFO or a folder too: reading then says why it is not a sound).
bool PathExists(const std::string& path) {
    // The error_code overload reports a failed lookup as false instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// On failure `error` reads as a phrase that Load appends to its log line, and `bytes` is left
// untouched.
bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error) {
    std::string text;
    std::string reason;
    if (RegularFile::Read(path, kMaxFileBytes, text, reason) != RegularFile::Status::Ok) {
        error = "the file " + reason;
        return false;
    }
    bytes.assign(text.begin(), text.end());
    return true;
}

// Converts any SDL format, rate and channel count to the mixer's 16-bit stereo at 44100 Hz.
// SDL's resampler keeps the last stretch of input back even after a flush, so silence is fed
// behind the samples to push them all through, and the result is cut to the exact length.
bool Convert(const void* data, size_t bytes, SDL_AudioFormat format, int channels, int rate, std::vector<int16_t>& out,
             std::string& error) {
    const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<size_t>(channels);
    if (frameBytes == 0 || rate <= 0) {
        error = "unsupported sample format";
        return false;
    }
    // Rounds down, so a trailing partial frame is dropped.
    const size_t frames = bytes / frameBytes;
    // The exact output length in frames: 1000 frames at 22050 Hz become 2000 at 44100 Hz, so 4000
    // stereo values are kept below.
    const size_t wanted = static_cast<size_t>(
        std::llround(static_cast<double>(frames) * AudioClip::kSampleRate / static_cast<double>(rate)));
    SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                                 AudioClip::kChannels, AudioClip::kSampleRate);
    if (!stream) {
        error = std::string("cannot convert the samples: ") + SDL_GetError();
        return false;
    }
    // Silence in the source format: zero, except for unsigned 8-bit samples.
    const std::vector<Uint8> padding(frameBytes * 4096, format == AUDIO_U8 ? 0x80 : 0x00);
    // Each step runs only if the one before succeeded. An empty input skips the first put, and the
    // cut to `wanted` then removes all the padding.
    bool ok = frames == 0 || SDL_AudioStreamPut(stream, data, static_cast<int>(frames * frameBytes)) == 0;
    ok = ok && SDL_AudioStreamPut(stream, padding.data(), static_cast<int>(padding.size())) == 0;
    ok = ok && SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        const int available = SDL_AudioStreamAvailable(stream);
        // SDL counts in bytes here, while `out` counts 16-bit values, hence the divisions.
        out.assign(static_cast<size_t>(available > 0 ? available : 0) / sizeof(int16_t), 0);
        const int got = available > 0 ? SDL_AudioStreamGet(stream, out.data(), available) : 0;
        if (got < 0)
            ok = false;
        else
            out.resize(std::min(static_cast<size_t>(got) / sizeof(int16_t), wanted * AudioClip::kChannels));
    }
    if (!ok)
        error = std::string("cannot convert the samples: ") + SDL_GetError();
    SDL_FreeAudioStream(stream);
    return ok;
}

// `length` comes from the source frames, not the resampled ones, and is checked before Convert so
// that an overlong sound is never resampled.
bool DecodeWav(const std::vector<unsigned char>& bytes, std::vector<int16_t>& out, double& length, std::string& error) {
    // The reader works on `bytes` in place, so that vector must outlive the load.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 size = 0;
    // The 1 makes SDL close `rw` on failure too, so no path here frees it.
    if (!SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &size)) {
        error = std::string("not a readable WAV file: ") + SDL_GetError();
        return false;
    }
    // A header with a zero frame size or rate gives length 0, passes the length test and is then
    // refused by Convert.
    const int frameBytes = (SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
    length =
        frameBytes > 0 && wav.freq > 0 ? static_cast<double>(size / static_cast<Uint32>(frameBytes)) / wav.freq : 0.0;
    bool ok = length <= AudioClip::kMaxLengthSeconds;
    if (!ok)
        error = "longer than " + std::to_string(static_cast<int>(AudioClip::kMaxLengthSeconds)) + " s";
    if (ok)
        ok = Convert(buffer, size, wav.format, wav.channels, wav.freq, out, error);
    SDL_FreeWAV(buffer);
    return ok;
}

bool DecodeOgg(const std::vector<unsigned char>& bytes, std::vector<int16_t>& out, double& length, std::string& error) {
    int channels = 0;
    int rate = 0;
    short* samples = nullptr;
    // Returns frames per channel, negative on failure, and hands over a malloc'ed interleaved
    // buffer that each path must free.
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &samples);
    if (frames < 0 || !samples || channels < 1 || rate <= 0) {
        std::free(samples);
        error = "not a readable Ogg Vorbis file";
        return false;
    }
    length = static_cast<double>(frames) / rate;
    bool ok = length <= AudioClip::kMaxLengthSeconds;
    if (!ok)
        error = "longer than " + std::to_string(static_cast<int>(AudioClip::kMaxLengthSeconds)) + " s";
    if (ok && channels > 2) {
        // Keep the first two channels (front left and right).
        for (int i = 0; i < frames; ++i) {
            // Packing in place works because the write position never passes the read position:
            // with 6 channels, frame 1 is read from 6 and 7 and written to 2 and 3.
            samples[2 * i] = samples[i * channels];
            samples[2 * i + 1] = samples[i * channels + 1];
        }
        // Convert must see the packed layout, or it would take the wrong frame size.
        channels = 2;
    }
    if (ok)
        ok = Convert(samples, static_cast<size_t>(frames) * static_cast<size_t>(channels) * sizeof(short), AUDIO_S16SYS,
                     channels, rate, out, error);
    std::free(samples);
    return ok;
}

bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    // The size test comes first because the unsigned subtraction would wrap for a string shorter
    // than the suffix. Case counts: ".OGG" does not match ".ogg".
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

// Also runs for a clip that FromFile gives up on halfway, and for every cached clip in ClearCache.
AudioClip::~AudioClip() {
    if (AudioSystem* s = AudioSystem::Active())
        s->ForgetClip(*this);
}

// Bypasses the cache: the caller owns the result, and gets null with `error` filled in when
// reading or decoding fails.
std::unique_ptr<AudioClip> AudioClip::FromFile(const std::string& path, std::string name, std::string& error) {
    std::vector<unsigned char> bytes;
    if (!ReadFile(path, bytes, error))
        return nullptr;
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    double length = 0.0;
    // Ogg data is recognised by its first four bytes even under another extension; everything else
    // goes to the WAV decoder.
    const bool ogg = EndsWith(path, ".ogg") || (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0);
    const bool ok =
        ogg ? DecodeOgg(bytes, clip->m_samples, length, error) : DecodeWav(bytes, clip->m_samples, length, error);
    if (!ok)
        return nullptr;
    clip->m_length = static_cast<float>(length);
    clip->MeasurePeak();
    return clip;
}

// Never returns null: bad arguments or a failed conversion are logged and give a clip without
// samples. `frames` counts samples per channel, and a null `samples` is accepted when it is 0.
std::unique_ptr<AudioClip> AudioClip::FromPcm(std::string name, const int16_t* samples, size_t frames, int channels,
                                              int sampleRate) {
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    if (channels < 1 || channels > 2 || sampleRate <= 0 || (frames > 0 && !samples)) {
        Log::Error("AUDIO: sound '" + clip->m_name + "' has no valid samples (1 or 2 channels, a positive rate)");
        return clip;  // an empty, silent clip of length 0
    }
    std::string error;
    if (!Convert(samples, frames * static_cast<size_t>(channels) * sizeof(int16_t), AUDIO_S16SYS, channels, sampleRate,
                 clip->m_samples, error)) {
        Log::Error("AUDIO: sound '" + clip->m_name + "': " + error);
        clip->m_samples.clear();
        return clip;
    }
    clip->m_length = static_cast<float>(static_cast<double>(frames) / sampleRate);
    clip->MeasurePeak();
    return clip;
}

// Only looks for a file, without opening it, so a name that exists can still fail in Load.
bool AudioClip::Exists(const std::string& name) {
    if (!Resources::IsSafePath(name))
        return false;
    const std::string base = Resources::PathInContent("sounds/" + name);
    return PathExists(base + ".wav") || PathExists(base + ".ogg");
}

// Must run after the samples are filled in; an empty clip gets 0.
void AudioClip::MeasurePeak() {
    int peak = 0;
    // Widening to int first matters for -32768, whose absolute value does not fit in 16 bits.
    for (int16_t s : m_samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Dividing by 32768 keeps the peak within 0 to 1: -32768 gives exactly 1, 16384 gives 0.5.
    m_peak = static_cast<float>(peak) / 32768.0f;
}

// The cache owns the clip, so the pointer holds until ClearCache. Null means the name is bad or
// the sound could not be loaded.
const AudioClip* AudioClip::Load(const std::string& name) {
    ClipCache& c = Cache();
    if (!Resources::IsSafePath(name)) {
        // An unsafe name is never made into a path, so the raw name is the key here, while later
        // failures use the base path.
        if (!c.failed[name]) {
            c.failed[name] = true;
            Log::Error("AUDIO: bad sound name '" + name + "'");
        }
        return nullptr;
    }
    const std::string base = Resources::PathInContent("sounds/" + name);
    if (auto it = c.clips.find(base); it != c.clips.end())
        return it->second.get();
    if (c.failed.count(base))
        return nullptr;

    std::string path;
    // The .wav is tried first and wins when both files exist; if it fails to decode, the .ogg is
    // not tried.
    for (const char* ext : {".wav", ".ogg"}) {
        if (PathExists(base + ext)) {
            path = base + ext;
            break;
        }
    }
    if (path.empty()) {
        c.failed[base] = true;
        Log::Error("AUDIO: missing sound '" + name + "' (no " + base + ".wav or .ogg)");
        return nullptr;
    }
    std::string error;
    std::unique_ptr<AudioClip> clip = FromFile(path, name, error);
    if (!clip) {
        c.failed[base] = true;
        Log::Error("AUDIO: cannot load sound '" + name + "' from " + path + ": " + error);
        return nullptr;
    }
    // Taken before the move, which leaves `clip` empty.
    const AudioClip* raw = clip.get();
    c.clips.emplace(base, std::move(clip));
    return raw;
}

// Destroys the cached clips, so pointers from Load must no longer be used. Forgetting the failures
// lets a sound added or repaired since be found, and a still broken one be logged again.
void AudioClip::ClearCache() {
    Cache().clips.clear();
    Cache().failed.clear();
}

}  // namespace ry
