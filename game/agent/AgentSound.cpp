// Agent: sounds — one-shots picked from the designer's pools and the looping sound with fades.
#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/agent/Agent.h"

namespace game {

// A missing source is reported once per agent; PlayLoopSound shares the flag, so the two log one
// error between them.
void Agent::SoundPlay(const ry::AudioClip* clip) {
    if (!clip)
        return;
    ry::AudioSource* source = Audio.Get();
    if (!source) {
        if (!m_ReportedNoAudio)
            ry::Log::Error("Agent '" + GetGameObject().Name() + "' has no AudioSource; cannot play '" + clip->Name() +
                           "'");
        m_ReportedNoAudio = true;
        return;
    }
    source->PlayOneShot(clip);
}

// The fades are part of `time`, not added to it, so together they should not exceed it.
void Agent::PlayLoopSound(const ry::AudioClip* clip, float delay, float time, float fadeInTime, float fadeOutTime) {
    if (!Audio) {
        if (clip && !m_ReportedNoAudio)
            ry::Log::Error("Agent '" + GetGameObject().Name() + "' has no AudioSource; cannot loop '" + clip->Name() +
                           "'");
        m_ReportedNoAudio = true;
        return;
    }
    StartRoutine(LoopSoundRoutine(clip, delay, time, fadeInTime, fadeOutTime));
}

// Works on the agent's one source, changing its clip, loop flag and volume. The source is fetched
// again after the waits, because it may have gone in the meantime, and the routine then ends
// quietly.
ry::Routine Agent::LoopSoundRoutine(const ry::AudioClip* clip, float delay, float time, float fadeInTime,
                                    float fadeOutTime) {
    ry::AudioSource* source = Audio.Get();
    // Silenced before Play, so the loop starts from nothing and the fade-in has 0 to climb from.
    source->volume = 0.0f;
    source->loop = true;
    source->clip = clip;
    co_await ry::WaitEndOfFrame();

    co_await ry::WaitSeconds(delay);
    if (!(source = Audio.Get()))
        co_return;
    source->Play();

    // A fade of no length is a jump.
    while (source->volume < 1.0f) {
        // With fadeInTime 2 and a frame of 0.1 s, each pass adds 0.05, reaching full volume after
        // about 20 frames.
        source->volume = fadeInTime > 0.0f ? std::min(1.0f, source->volume + ry::Time::DeltaTime() / fadeInTime) : 1.0f;
        co_await ry::WaitEndOfFrame();
        if (!(source = Audio.Get()))
            co_return;
    }

    // The hold is what the fades leave over: delay 1, time 5, fades of 1 and 2 give a hold of 2 s,
    // and the sound ends about 6 s after the start.
    co_await ry::WaitSeconds(time - fadeInTime - fadeOutTime);
    if (!(source = Audio.Get()))
        co_return;

    while (source->volume > 0.0f) {
        source->volume =
            fadeOutTime > 0.0f ? std::max(0.0f, source->volume - ry::Time::DeltaTime() / fadeOutTime) : 0.0f;
        co_await ry::WaitEndOfFrame();
        if (!(source = Audio.Get()))
            co_return;
    }
    source->Stop();
    // Volume returns to full a frame after Stop, so the loop is not heard again and the source is
    // ready for later sounds.
    co_await ry::WaitEndOfFrame();
    if ((source = Audio.Get()))
        source->volume = 1.0f;
}

}  // namespace game
