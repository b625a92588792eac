// AudioSource: plays sounds for its object. Its own clip plays with Play / PlayDelayed (one at a
// time: a new Play restarts it); PlayOneShot plays any clip on top, overlapping everything else the
// source plays. `volume` may change at any time, also while sounds play (heard from the end of that
// frame on); `clip` and `loop` are read when the clip starts.
//
// Timing follows the frame clock (see AudioSystem): IsPlaying is true from the moment the clip
// starts for exactly its length, or until Stop when looping, with or without a sound device.
// Switching the source off (or destroying it) silences everything it plays.
//
// `bus` picks the volume control of the source's own clip (effects or music); one-shots are always
// effects. So a character's source can carry the level's music as its clip while its steps and
// hits play over it as one-shots. Effects of a `spatial` source (the default) are panned by its
// position relative to the listener; interface sounds switch that off.
//
//   { "type": "AudioSource", "clip": "sound:music_loop", "loop": true, "bus": "Music" }
#pragma once

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace ry {

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    float volume = 1.0f;       // 0 .. 1
    bool loop = false;         // the clip repeats until Stop
    bool playOnAwake = false;  // the clip starts whenever the source is switched on
    AudioBus bus = AudioBus::Effects;
    bool spatial = true;  // panned by position (effects only)

    template <class F>
    void Fields(F& f) {
        f("clip", clip);
        f("volume", volume);
        f("loop", loop);
        f("playOnAwake", playOnAwake);
        f("bus", bus);
        f("spatial", spatial);
    }

    // Starts the clip from its beginning (restarting it if it plays).
    void Play();
    // Starts the clip after `seconds` of audio time; IsPending until then.
    void PlayDelayed(float seconds);
    // Plays `oneShot` once at volume x volumeScale, overlapping whatever this source plays.
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);
    // Stops the clip (and a delayed start that has not happened yet); one-shots play out.
    void Stop();

    bool IsPlaying() const;  // the clip sounds now
    bool IsPending() const;  // the clip waits for its delay
    float GetTime() const;   // seconds into the clip while it plays, else 0
    int OneShotsPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "AudioSource"; }

private:
    bool CanPlay(const char* what);
    void StartClip(float delaySeconds);

    AudioSystem::VoiceId m_main = 0;
    bool m_reportedNoClip = false;
    bool m_reportedInactive = false;
};

}  // namespace ry
