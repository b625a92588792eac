/*
 * Joins the audio system's listener list while enabled; leaving does nothing without an active
 * system.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace ry {

void AudioListener::OnEnable() {
    AudioSystem::Get().AddListener(*this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* audio = AudioSystem::Active())
        audio->RemoveListener(*this);
}

}  // namespace ry
