/*
 * Turns a component's play requests into voices of the audio system. The clip's voice id stays in
 * m_main, where 0 means none; one-shots keep no id and are found through their source pointer.
 * Starting goes through CanPlay and the system's Start, while stops and queries ask Active, so
 * without a system they do nothing or answer false or 0.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace ry {

// Only the first refusal is logged; the flag is never cleared.
bool AudioSource::CanPlay(const char* what) {
    if (IsActiveAndEnabled())
        return true;
    if (!m_reportedInactive) {
        m_reportedInactive = true;
        Log::Error(std::string("AUDIO: ") + what + " on the switched-off AudioSource of '" + GetGameObject().Name() +
                   "' is ignored");
    }
    return false;
}

void AudioSource::StartClip(float delaySeconds) {
    AudioSystem& audio = AudioSystem::Get();
    // The former voice ends first, so a Play without a clip still silences it.
    audio.Stop(m_main);
    m_main = 0;
    if (!clip) {
        if (!m_reportedNoClip) {
            m_reportedNoClip = true;
            Log::Error("AUDIO: the AudioSource of '" + GetGameObject().Name() + "' has no clip to play");
        }
        return;
    }
    m_main = audio.Start(*this, *clip, 1.0f, delaySeconds, loop, true);
}

void AudioSource::Play() {
    if (CanPlay("Play"))
        StartClip(0.0f);
}

void AudioSource::PlayDelayed(float seconds) {
    if (!std::isfinite(seconds)) {
        Log::Error("AUDIO: PlayDelayed on '" + GetGameObject().Name() +
                   "' with a delay that is not a number; playing now");
        seconds = 0.0f;
    }
    if (CanPlay("PlayDelayed"))
        StartClip(seconds > 0.0f ? seconds : 0.0f);
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Error("AUDIO: PlayOneShot on '" + GetGameObject().Name() + "' without a clip");
        return;
    }
    // Not main, so the system may take this voice when all are busy.
    if (CanPlay("PlayOneShot"))
        AudioSystem::Get().Start(*this, *oneShot, volumeScale, 0.0f, false, false);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = AudioSystem::Active())
        audio->Stop(m_main);
    m_main = 0;
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* audio = AudioSystem::Active();
    return audio && audio->IsSounding(m_main);
}

bool AudioSource::IsPending() const {
    const AudioSystem* audio = AudioSystem::Active();
    return audio && audio->IsPending(m_main);
}

float AudioSource::GetTime() const {
    const AudioSystem* audio = AudioSystem::Active();
    return audio ? audio->TimeOf(m_main) : 0.0f;
}

int AudioSource::OneShotsPlaying() const {
    const AudioSystem* audio = AudioSystem::Active();
    return audio ? audio->CountOneShotsSounding(*this) : 0;
}

void AudioSource::OnEnable() {
    AudioSystem::Get();  // exists before any frame needs it
    // A missing clip is passed over here without the error Play would log.
    if (playOnAwake && clip)
        Play();
}

// Unlike Stop, this ends one-shots too.
void AudioSource::OnDisable() {
    if (AudioSystem* audio = AudioSystem::Active())
        audio->StopAllOf(*this);
    m_main = 0;
}

// Voices hold a bare pointer to this source, so none may outlive it; after OnDisable this finds
// nothing left.
void AudioSource::OnDestroy() {
    if (AudioSystem* audio = AudioSystem::Active())
        audio->StopAllOf(*this);
    m_main = 0;
}

}  // namespace ry
