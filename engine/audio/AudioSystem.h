// AudioSystem: the sound device and the voices that play on it, an ry::Subsystem.
//
// Timing is kept by the frame clock, never by the device: a voice sounds from its start for the
// clip's length (or until stopped, when looping), on an audio clock that advances by the unscaled
// frame time at the start of each frame and stands still while the application is paused. So
// IsPlaying, delays and loops behave the same with a real device, with SDL's dummy driver and with
// no device at all (headless runs and tests), and a run with the same input is the same run.
//
// The device: OpenDevice() tries the machine's sound device and, when there is none, SDL's dummy
// driver (these machines have no sound card). Without OpenDevice the system is silent. Voices are
// mixed by SDL2_mixer, one mixer channel per voice; volumes are pushed to the mixer at the end of
// every frame, so a volume changed while a sound plays is heard from that frame on.
//
// The mix: every voice plays at source volume x one-shot scale x listener x its bus (effects or
// music) x master, then x the headroom gain, and panned (see below). The mixer adds voices with
// saturation, so the sum must stay inside full scale: the headroom gain keeps the worst case (each
// voice's loudest sample at its volume, summed per output channel) at or below kCeiling. It drops at
// once when a sound starts that would pass the ceiling and recovers at kGainRecoveryPerSecond, so a
// pile of hits ducks the mix for a moment instead of clipping it. Mixer volumes are rounded down.
//
// Panning: a spatial effects source is placed by its direction from the listener, across the
// listener's right axis: fully to one side the far channel keeps 1 - kPanDepth of the sound. Music
// and non-spatial sources sound in the middle. Panning never raises a channel.
//
// Configuration: kVoiceCount voices at once (the oldest one-shot gives way to a new sound when all
// are busy); 44100 Hz, 16-bit stereo; SetMasterVolume, SetBusVolume. Depends on SDL2 and SDL2_mixer
// (.cpp only).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioBus.h"
#include "engine/core/Runtime.h"
#include "engine/core/SubsystemOrder.h"

namespace ry {

class AudioClip;
class AudioListener;
class AudioSource;

class AudioSystem : public Subsystem {
public:
    static constexpr int kVoiceCount = 64;
    static constexpr float kCeiling = 0.95f;               // of full scale, worst case per channel
    static constexpr float kGainRecoveryPerSecond = 1.5f;  // headroom gain regained per second
    static constexpr float kPanDepth = 0.75f;
    using VoiceId = uint32_t;  // 0: no voice

    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The current runtime's audio system, or null.
    static AudioSystem* Active();
    // The current runtime's audio system, created (silent) on first use.
    static AudioSystem& Get();

    // The device. False when not even the dummy driver opens (the system stays silent).
    bool OpenDevice();
    void CloseDevice();
    bool HasDevice() const { return m_deviceOpen; }
    const std::string& DriverName() const { return m_driver; }

    void OnPollInput() override;   // the audio clock advances
    void OnEndOfFrame() override;  // delayed sounds start, finished ones end, volumes reach the mixer
    void OnPause(bool paused) override;
    int Order() const override { return SubsystemOrder::Audio; }

    // Seconds of audio time: the sum of unscaled frame times, paused time left out.
    double Clock() const { return m_clock; }
    void SetMasterVolume(float volume);
    float MasterVolume() const { return m_masterVolume; }
    // Music and effects volumes (the player's settings), 0 .. 1.
    void SetBusVolume(AudioBus bus, float volume);
    float BusVolume(AudioBus bus) const;
    // The headroom gain of the last mix update, 0 .. 1 (1: nothing held back).
    float HeadroomGain() const { return m_headroomGain; }
    // The worst-case level of the louder output channel as the mixer now plays it (voices' peaks x
    // their volumes and pans, summed); stays at or below kCeiling.
    float WorstCaseLevel() const;

    // Voices (AudioSource plays through these).
    VoiceId Start(AudioSource& source, const AudioClip& clip, float volumeScale, float delaySeconds, bool loop,
                  bool isMain);
    void Stop(VoiceId voice);
    void StopAllOf(const AudioSource& source);
    bool IsSounding(VoiceId voice) const;
    bool IsPending(VoiceId voice) const;  // started with a delay that has not passed yet
    float TimeOf(VoiceId voice) const;    // seconds into the clip; 0 when not sounding
    int CountOneShotsSounding(const AudioSource& source) const;

    // What a voice is doing, for tests and debug overlays.
    struct VoiceInfo {
        const AudioSource* source = nullptr;
        const AudioClip* clip = nullptr;
        bool isMain = false;
        bool loop = false;
        bool sounding = false;
        float time = 0.0f;
        float volume = 0.0f;  // what the mixer plays it at, 0 .. 1 (source, one-shot scale, listener, bus, master,
                              // headroom)
        float left = 1.0f;    // channel gains of its pan, 0 .. 1
        float right = 1.0f;
        AudioBus bus = AudioBus::Effects;
    };
    int VoiceCount() const;  // voices in use (sounding or waiting for their delay)
    // Fills `out` with the voices in use; returns how many.
    int Voices(VoiceInfo* out, int capacity) const;

    // Listener.
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    AudioListener* CurrentListener() const { return m_listeners.empty() ? nullptr : m_listeners.front(); }

    // A clip is going away: nothing may keep playing it.
    void ForgetClip(const AudioClip& clip);

private:
    struct Voice {
        AudioSource* source = nullptr;
        const AudioClip* clip = nullptr;
        double startAt = 0.0;
        float volumeScale = 1.0f;
        float level = 0.0f;   // before the headroom gain, 0 .. 1
        float volume = 0.0f;  // effective, 0 .. 1
        float left = 1.0f;
        float right = 1.0f;
        int mixVolume = -1;  // last given to the mixer, 0 .. 128
        int mixPan = -1;     // last panning given to the mixer (left << 8 | right)
        uint32_t generation = 0;
        bool used = false;
        bool loop = false;
        bool isMain = false;
        bool onMixer = false;  // its mixer channel is playing it
        AudioBus bus = AudioBus::Effects;
    };

    int SlotOf(VoiceId id) const;
    bool Sounding(const Voice& v) const;
    bool Finished(const Voice& v) const;
    void Release(int slot);
    void StartOnMixer(int slot);
    void UpdateLevel(int slot);   // level and pan from the source, listener, bus and master
    void UpdateVolume(int slot);  // the level under the headroom gain, to the mixer
    // Recomputes the headroom gain over the sounding voices (and `extra`, about to start); drops
    // at once, recovers by `seconds` of recovery.
    void Rebalance(float seconds, int extra = -1);
    void* ChunkFor(const AudioClip& clip);

    Voice m_voices[kVoiceCount];
    double m_clock = 0.0;
    float m_masterVolume = 1.0f;
    float m_busVolume[kAudioBusCount] = {1.0f, 1.0f};
    float m_headroomGain = 1.0f;
    float m_lastFrameTime = 0.0f;
    bool m_paused = false;
    bool m_deviceOpen = false;
    bool m_stealReported = false;
    std::string m_driver;
    std::vector<const AudioClip*> m_clipsWithChunks;
    std::vector<AudioListener*> m_listeners;
};

}  // namespace ry
