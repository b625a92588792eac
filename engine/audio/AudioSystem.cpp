/*
 * Runs a fixed table of voices against a clock summed from frame times, and mirrors them onto
 * SDL_mixer channels while a device is open. Start claims a slot; OnPollInput moves the clock;
 * OnEndOfFrame releases finished voices, refreshes levels, settles the shared headroom gain, then
 * starts or adjusts channels. Whether a voice sounds depends on the clock alone, so queries work
 * without a device. UpdateLevel works out loudness and pan, Rebalance the gain all voices share,
 * and UpdateVolume sends the result to the mixer.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LibraryLogs.h"
#include "engine/core/Log.h"

namespace ry {
namespace {

// Set by the constructor and cleared by the destructor, so Active can answer without asking the
// Runtime.
AudioSystem* g_active = nullptr;

// Frame times are floats summed into a double; this much slack keeps a 1 s clip at 60 frames.
constexpr double kEpsilon = 1e-6;

// A VoiceId holds the slot in its low 8 bits and the slot's generation in the upper 24: slot 3 in
// generation 2 is 2 * 256 + 3 = 515.
constexpr uint32_t kSlotBits = 8;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1u;
static_assert(AudioSystem::kVoiceCount <= static_cast<int>(kSlotMask));

}  // namespace

AudioSystem::AudioSystem() {
    m_clipsWithChunks.reserve(64);
    m_listeners.reserve(2);
    g_active = this;
}

AudioSystem::~AudioSystem() {
    // This reaches into every clip that has a chunk, so those clips must still exist here.
    CloseDevice();
    if (g_active == this)
        g_active = nullptr;
}

AudioSystem* AudioSystem::Active() {
    return g_active;
}

AudioSystem& AudioSystem::Get() {
    if (g_active)
        return *g_active;
    return Runtime::Current().GetSubsystem<AudioSystem>();
}

// ---- device ---------------------------------------------------------------------------------

namespace {
bool TryOpenMixer(std::string& reason) {
    RouteLibraryLogs();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    // No format changes allowed: SDL converts for us, so clips stay in the one format we decode to.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, AudioClip::kChannels, 1024, nullptr, 0) != 0) {
        // The text is read before the quit, which could replace it. Undoing the init lets a second
        // attempt choose its driver afresh.
        reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

// If both drivers fail, voices still run on the clock; the mixer calls are skipped while
// m_deviceOpen is false.
bool AudioSystem::OpenDevice() {
    if (m_deviceOpen)
        return true;
    std::string reason;
    if (!TryOpenMixer(reason)) {
        Log::Info("AUDIO: no sound device (" + reason + "); using SDL's dummy driver, sounds are silent");
        // SDL picks its driver when the audio subsystem starts, so the hint must be set before the
        // second attempt. It is reset afterwards so that a later OpenDevice looks for a real
        // device again.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const bool ok = TryOpenMixer(reason);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!ok) {
            Log::Error("AUDIO: cannot open even SDL's dummy audio driver (" + reason + "); sounds are silent");
            return false;
        }
    }
    m_deviceOpen = true;
    // One channel per voice, because the slot index doubles as the channel number.
    Mix_AllocateChannels(kVoiceCount);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver ? driver : "";
    Log::Info("AUDIO: sound device open (driver '" + m_driver + "', 44100 Hz stereo)");
    if (m_paused)
        Mix_Pause(-1);
    return true;
}

void AudioSystem::CloseDevice() {
    if (!m_deviceOpen)
        return;
    Mix_HaltChannel(-1);
    // Voices stay in use and keep their timing. With onMixer cleared, OnEndOfFrame can start them
    // again on a device opened later.
    for (Voice& v : m_voices) {
        v.onMixer = false;
        v.mixVolume = -1;
    }
    for (const AudioClip* clip : m_clipsWithChunks) {
        Mix_FreeChunk(static_cast<Mix_Chunk*>(clip->MixerChunk()));  // the samples stay with the clip
        clip->SetMixerChunk(nullptr);
    }
    m_clipsWithChunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_deviceOpen = false;
    m_driver.clear();
}

void* AudioSystem::ChunkFor(const AudioClip& clip) {
    if (void* chunk = clip.MixerChunk())
        return chunk;
    if (clip.Samples().empty())
        return nullptr;
    // The chunk points at the clip's own samples, no copy (freed by CloseDevice or ForgetClip).
    auto* data = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip.Samples().data()));
    // The length is in bytes: one second is 44100 frames * 2 channels * 2 bytes = 176400.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(data, static_cast<Uint32>(clip.Samples().size() * sizeof(int16_t)));
    if (!chunk) {
        Log::Error("AUDIO: the mixer refused sound '" + clip.Name() + "': " + Mix_GetError());
        return nullptr;
    }
    clip.SetMixerChunk(chunk);
    m_clipsWithChunks.push_back(&clip);
    return chunk;
}

// Has to run before the clip or its samples go away: voices point at the clip, and the chunk
// points into its samples. Voices are released first so that no channel still plays the chunk when
// it is freed.
void AudioSystem::ForgetClip(const AudioClip& clip) {
    for (int i = 0; i < kVoiceCount; ++i)
        if (m_voices[i].used && m_voices[i].clip == &clip)
            Release(i);
    auto it = std::find(m_clipsWithChunks.begin(), m_clipsWithChunks.end(), &clip);
    if (it != m_clipsWithChunks.end()) {
        Mix_FreeChunk(static_cast<Mix_Chunk*>(clip.MixerChunk()));
        clip.SetMixerChunk(nullptr);
        m_clipsWithChunks.erase(it);
    }
}

// ---- the frame --------------------------------------------------------------------------------

void AudioSystem::OnPollInput() {
    // With the clock standing still, no voice finishes and no delay runs down during a pause.
    if (m_paused || !Runtime::HasCurrent())
        return;
    m_lastFrameTime = Runtime::Current().GetClock().unscaledDeltaTime;
    m_clock += static_cast<double>(m_lastFrameTime);
}

// Two loops are needed: Rebalance sums the levels of all sounding voices, so each must be fresh
// before any volume is derived from the gain.
void AudioSystem::OnEndOfFrame() {
    for (int i = 0; i < kVoiceCount; ++i) {
        Voice& v = m_voices[i];
        if (!v.used)
            continue;
        if (Finished(v)) {
            Release(i);
            continue;
        }
        UpdateLevel(i);
    }
    // The gain is settled before anything new reaches the mixer, so a sound starting now is
    // already under it.
    Rebalance(m_paused ? 0.0f : m_lastFrameTime);
    for (int i = 0; i < kVoiceCount; ++i) {
        Voice& v = m_voices[i];
        if (!v.used)
            continue;
        // Picks up delayed voices whose time has come, and voices that began while no device was
        // open.
        if (!v.onMixer && Sounding(v))
            StartOnMixer(i);
        UpdateVolume(i);
    }
}

// Sums the loudest each sounding voice can get on each side, as if all peaks fell together, and
// seeks a gain that holds the louder side to kCeiling. `extra` is the slot being started: it is
// counted, but its own volume is left to the caller.
void AudioSystem::Rebalance(float seconds, int extra) {
    float left = 0.0f;
    float right = 0.0f;
    for (int i = 0; i < kVoiceCount; ++i) {
        const Voice& v = m_voices[i];
        if (!v.used || (i != extra && !Sounding(v)))
            continue;
        const float loud = v.level * v.clip->Peak();
        left += loud * v.left;
        right += loud * v.right;
    }
    const float load = std::max(left, right);
    // Two centred voices of level 1 with peaks 0.9 and 0.7 load each side with 1.6; if that is
    // above kCeiling, the target is kCeiling / 1.6.
    const float target = load > kCeiling ? kCeiling / load : 1.0f;
    const float recovered = m_headroomGain + std::max(0.0f, seconds) * kGainRecoveryPerSecond;
    const float before = m_headroomGain;
    // The gain drops to the target at once but climbs by at most seconds * kGainRecoveryPerSecond,
    // so a call with 0 seconds can only hold or lower it.
    m_headroomGain = std::min(target, recovered);
    if (m_headroomGain < before)  // heard from now on, not from the end of the frame
        for (int i = 0; i < kVoiceCount; ++i)
            if (m_voices[i].used && i != extra)
                UpdateVolume(i);
}

// Works from volumes after the gain, where Rebalance works from levels before it. A mixVolume of
// 64 counts as 0.5.
float AudioSystem::WorstCaseLevel() const {
    float left = 0.0f;
    float right = 0.0f;
    for (const Voice& v : m_voices) {
        if (!v.used || !Sounding(v))
            continue;
        // What the mixer gets: its whole-number volume (out of 128) and pan (out of 255).
        const float volume =
            m_deviceOpen && v.mixVolume >= 0 ? static_cast<float>(v.mixVolume) / MIX_MAX_VOLUME : v.volume;
        left += volume * v.clip->Peak() * v.left;
        right += volume * v.clip->Peak() * v.right;
    }
    return std::max(left, right);
}

void AudioSystem::OnPause(bool paused) {
    m_paused = paused;
    if (!m_deviceOpen)
        return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

namespace {
// std::clamp would let NaN through, so non-finite values are caught first. Callers choose the
// fallback: 1 for master, bus and listener, 0 for a source.
float ClampedVolume(float volume, float fallback) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : fallback;
}
}  // namespace

void AudioSystem::SetMasterVolume(float volume) {
    m_masterVolume = ClampedVolume(volume, 1.0f);
    // Three steps in a fixed order: the gain depends on all levels, and each volume on the gain.
    // With 0 seconds a louder setting lowers the gain now, while any recovery waits for the end of
    // a frame.
    for (int i = 0; i < kVoiceCount; ++i)
        if (m_voices[i].used)
            UpdateLevel(i);
    Rebalance(0.0f);
    for (int i = 0; i < kVoiceCount; ++i)
        if (m_voices[i].used)
            UpdateVolume(i);
}

void AudioSystem::SetBusVolume(AudioBus bus, float volume) {
    const int index = static_cast<int>(bus);
    if (index < 0 || index >= kAudioBusCount)
        return;
    m_busVolume[index] = ClampedVolume(volume, 1.0f);
    for (int i = 0; i < kVoiceCount; ++i)
        if (m_voices[i].used)
            UpdateLevel(i);
    Rebalance(0.0f);
    for (int i = 0; i < kVoiceCount; ++i)
        if (m_voices[i].used)
            UpdateVolume(i);
}

// A bus outside the table reads as 0, which silences any voice on it.
float AudioSystem::BusVolume(AudioBus bus) const {
    const int index = static_cast<int>(bus);
    return index >= 0 && index < kAudioBusCount ? m_busVolume[index] : 0.0f;
}

// ---- voices ---------------------------------------------------------------------------------

int AudioSystem::SlotOf(VoiceId id) const {
    if (id == 0)
        return -1;
    const int slot = static_cast<int>(id & kSlotMask);
    if (slot >= kVoiceCount)
        return -1;
    const Voice& v = m_voices[slot];
    // Ids can outlive their voice. Once a slot is reused its generation has moved on, so an old id
    // gives -1 instead of reaching the new sound.
    return v.used && v.generation == (id >> kSlotBits) ? slot : -1;
}

bool AudioSystem::Sounding(const Voice& v) const {
    const double elapsed = m_clock - v.startAt;
    if (elapsed < -kEpsilon)
        return false;
    // A loop of zero length never sounds, which keeps TimeOf and Voices from calling fmod with 0.
    return v.loop ? v.clip->Length() > 0.0f : elapsed < static_cast<double>(v.clip->Length()) - kEpsilon;
}

bool AudioSystem::Finished(const Voice& v) const {
    // An empty loop falls through to the length test and ends once its delay is over. A 1 s clip
    // played once ends at 0.999999 s, exactly where Sounding turns false.
    if (v.loop && v.clip->Length() > 0.0f)
        return false;
    return m_clock - v.startAt >= static_cast<double>(v.clip->Length()) - kEpsilon;
}

AudioSystem::VoiceId AudioSystem::Start(AudioSource& source, const AudioClip& clip, float volumeScale,
                                        float delaySeconds, bool loop, bool isMain) {
    int slot = -1;
    for (int i = 0; i < kVoiceCount && slot < 0; ++i)
        if (!m_voices[i].used)
            slot = i;
    if (slot < 0) {
        // Every voice busy: the oldest one-shot gives way.
        for (int i = 0; i < kVoiceCount; ++i) {
            const Voice& v = m_voices[i];
            if (v.isMain)
                continue;
            // The smallest startAt is the oldest; main voices were skipped above, so a source's
            // own clip is never cut off by a newer sound.
            if (slot < 0 || v.startAt < m_voices[slot].startAt)
                slot = i;
        }
        if (!m_stealReported) {
            m_stealReported = true;
            Log::Info("AUDIO: " + std::to_string(kVoiceCount) +
                      " sounds at once; the oldest one-shot gives way to each new sound");
        }
        if (slot < 0) {
            Log::Error("AUDIO: " + std::to_string(kVoiceCount) + " looping or main sounds at once; '" + clip.Name() +
                       "' is not played");
            return 0;
        }
        Release(slot);
    }
    Voice& v = m_voices[slot];
    // The count survives the reset below and wraps within 24 bits: 0xFFFFFF + 1 masks to 0 and
    // becomes 1. Generation 0 is avoided because in slot 0 it would make the id 0, which means no
    // voice.
    const uint32_t generation = v.generation + 1;
    v = Voice{};
    v.generation = generation & (0xFFFFFFFFu >> kSlotBits);
    if (v.generation == 0)
        v.generation = 1;
    v.used = true;
    v.source = &source;
    v.clip = &clip;
    // At clock 10 a delay of 0.5 gives 10.5, and the voice is pending until the clock gets there.
    // Negative or non-finite delays count as none.
    v.startAt = m_clock + (std::isfinite(delaySeconds) && delaySeconds > 0.0f ? delaySeconds : 0.0f);
    v.volumeScale = std::isfinite(volumeScale) && volumeScale > 0.0f ? volumeScale : 0.0f;
    v.loop = loop;
    v.isMain = isMain;
    v.bus = isMain ? source.bus : AudioBus::Effects;
    UpdateLevel(slot);
    // The gain is settled with the new voice counted before its channel starts, so older sounds
    // are turned down first. A delayed voice takes no headroom until it sounds.
    if (Sounding(v)) {
        Rebalance(0.0f, slot);
        StartOnMixer(slot);
    }
    UpdateVolume(slot);
    return (v.generation << kSlotBits) | static_cast<uint32_t>(slot);
}

void AudioSystem::StartOnMixer(int slot) {
    Voice& v = m_voices[slot];
    if (!m_deviceOpen)
        return;
    auto* chunk = static_cast<Mix_Chunk*>(ChunkFor(*v.clip));
    if (!chunk)
        return;
    // No real volume or pan is -1, so both are sent afresh even if they match what the slot's last
    // voice used. The first UpdateVolume sets the volume before any sample plays.
    v.mixVolume = -1;
    v.mixPan = -1;
    UpdateVolume(slot);
    if (Mix_PlayChannel(slot, chunk, v.loop ? -1 : 0) < 0) {
        Log::Error("AUDIO: the mixer cannot play '" + v.clip->Name() + "': " + Mix_GetError());
        return;
    }
    // Pausing all channels does not hold one started afterwards, so it is paused by itself.
    if (m_paused)
        Mix_Pause(slot);
    v.onMixer = true;
    UpdateVolume(slot);  // the panning goes with the channel's play: set it once it plays
}

void AudioSystem::UpdateLevel(int slot) {
    Voice& v = m_voices[slot];
    float volume = v.source ? ClampedVolume(v.source->volume, 0.0f) : 0.0f;
    volume *= v.volumeScale;
    const AudioListener* listener = CurrentListener();
    if (listener)
        volume *= ClampedVolume(listener->volume, 1.0f);
    volume *= BusVolume(v.bus);
    // This is the loudness before headroom: source 0.8, scale 0.5, bus 0.5 and the rest at 1 give
    // 0.2. A scale above 1 may boost a quiet source, but never past 1.
    v.level = std::clamp(volume * m_masterVolume, 0.0f, 1.0f);

    v.left = 1.0f;
    v.right = 1.0f;
    if (!listener || !v.source || v.bus != AudioBus::Effects || !v.source->spatial)
        return;
    const Transform& ears = listener->GetTransform();
    const Vector3 offset = v.source->GetTransform().Position() - ears.Position();
    const float distance = Math::Magnitude(offset);
    if (!(distance > 1e-3f))
        return;  // at the listener, or a position that is not a number: the middle
    // Only direction counts; distance does not lower the volume. The dot product is 1 at the
    // right, -1 at the left and 0 straight ahead or behind. A pan of 0.5 keeps the right side at 1
    // and lowers the left to 1 - 0.5 * kPanDepth, so panning never makes a side louder.
    const float pan = std::clamp(Math::Dot(offset / distance, ears.Right()), -1.0f, 1.0f);
    if (pan > 0.0f)
        v.left = 1.0f - kPanDepth * pan;
    else
        v.right = 1.0f + kPanDepth * pan;
}

void AudioSystem::UpdateVolume(int slot) {
    Voice& v = m_voices[slot];
    // Level 0.5 under a gain of 0.8 gives 0.4, which is 51.2 of 128 and reaches the mixer as 51.
    v.volume = std::clamp(v.level * m_headroomGain, 0.0f, 1.0f);
    if (!m_deviceOpen)
        return;
    // Rounded down, so the mixer never plays a voice louder than the headroom allows.
    const int mix = static_cast<int>(std::floor(v.volume * MIX_MAX_VOLUME));
    if (mix != v.mixVolume) {
        v.mixVolume = mix;
        Mix_Volume(slot, mix);
    }
    if (!v.onMixer)
        return;
    const int left = static_cast<int>(std::floor(v.left * 255.0f));
    const int right = static_cast<int>(std::floor(v.right * 255.0f));
    // Both sides are packed into one number so that a single comparison spots a change: 255 and
    // 127 give 65407.
    const int pan = (left << 8) | right;
    if (pan == v.mixPan)
        return;
    v.mixPan = pan;
    Mix_SetPanning(slot, static_cast<Uint8>(left), static_cast<Uint8>(right));
}

void AudioSystem::Release(int slot) {
    Voice& v = m_voices[slot];
    if (v.onMixer && m_deviceOpen)
        Mix_HaltChannel(slot);
    // The generation is carried over the reset; starting again from zero would let old ids match
    // new voices.
    const uint32_t generation = v.generation;
    v = Voice{};
    v.generation = generation;
}

void AudioSystem::Stop(VoiceId voice) {
    const int slot = SlotOf(voice);
    if (slot >= 0)
        Release(slot);
}

// Voices keep bare source pointers that UpdateLevel reads, so a source must be cleared out here
// before it is destroyed.
void AudioSystem::StopAllOf(const AudioSource& source) {
    for (int i = 0; i < kVoiceCount; ++i)
        if (m_voices[i].used && m_voices[i].source == &source)
            Release(i);
}

bool AudioSystem::IsSounding(VoiceId voice) const {
    const int slot = SlotOf(voice);
    return slot >= 0 && Sounding(m_voices[slot]);
}

bool AudioSystem::IsPending(VoiceId voice) const {
    const int slot = SlotOf(voice);
    return slot >= 0 && m_clock - m_voices[slot].startAt < -kEpsilon;
}

float AudioSystem::TimeOf(VoiceId voice) const {
    const int slot = SlotOf(voice);
    if (slot < 0 || !Sounding(m_voices[slot]))
        return 0.0f;
    const Voice& v = m_voices[slot];
    // The slack lets a voice sound a hair before startAt, so a tiny negative time is raised to 0.
    // A 2 s loop after 5 s is at 1 s.
    const double elapsed = std::max(0.0, m_clock - v.startAt);
    const double length = v.clip->Length();
    return static_cast<float>(v.loop ? std::fmod(elapsed, length) : std::min(elapsed, length));
}

int AudioSystem::CountOneShotsSounding(const AudioSource& source) const {
    int n = 0;
    for (const Voice& v : m_voices)
        if (v.used && !v.isMain && v.source == &source && Sounding(v))
            ++n;
    return n;
}

// Counts voices still waiting for their delay as well.
int AudioSystem::VoiceCount() const {
    int n = 0;
    for (const Voice& v : m_voices)
        if (v.used)
            ++n;
    return n;
}

int AudioSystem::Voices(VoiceInfo* out, int capacity) const {
    int n = 0;
    for (const Voice& v : m_voices) {
        // Voices beyond `capacity` are left out, and the result counts only the entries written.
        if (!v.used || n >= capacity)
            continue;
        VoiceInfo& info = out[n++];
        info.source = v.source;
        info.clip = v.clip;
        info.isMain = v.isMain;
        info.loop = v.loop;
        info.sounding = Sounding(v);
        info.volume = v.volume;
        info.left = v.left;
        info.right = v.right;
        info.bus = v.bus;
        const double elapsed = std::max(0.0, m_clock - v.startAt);
        info.time =
            info.sounding
                ? static_cast<float>(v.loop ? std::fmod(elapsed, static_cast<double>(v.clip->Length())) : elapsed)
                : 0.0f;
    }
    return n;
}

// ---- listener -------------------------------------------------------------------------------

void AudioSystem::AddListener(AudioListener& listener) {
    // Adding a listener twice must not trigger the error meant for a second one.
    if (std::find(m_listeners.begin(), m_listeners.end(), &listener) != m_listeners.end())
        return;
    m_listeners.push_back(&listener);
    if (m_listeners.size() > 1)
        Log::Error("AUDIO: more than one AudioListener ('" + m_listeners.front()->GetGameObject().Name() + "' and '" +
                   listener.GetGameObject().Name() + "'); only '" + m_listeners.front()->GetGameObject().Name() +
                   "' is heard");
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    // The remaining listeners keep their order, so the earliest added moves to the front.
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), &listener), m_listeners.end());
}

}  // namespace ry
