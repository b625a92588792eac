/*
 * Holds one state's playback settings and turns its running time into a time within the clip. Time
 * changes end in MarkTimeSet, which restarts event tracking from the new time; SampleTime folds
 * the stored time by wrap mode without altering it. Setters that use m_owner or m_clip need those
 * pointers set first.
 */
#include "engine/animation/AnimationState.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/math/Math.h"

namespace ry {

float AnimationState::Length() const {
    return m_clip->Length();
}

float AnimationState::NormalizedTime() const {
    return m_time / m_clip->Length();
}

void AnimationState::SetTime(float seconds) {
    m_time = seconds;
    // Looping modes keep the raw time: with length 2, SetTime(5) stores 5 under Loop, sampled at
    // 1, but 2 under Once.
    if (m_wrap == WrapMode::Once || m_wrap == WrapMode::ClampForever)
        m_time = Math::Clamp(m_time, 0.0f, Length());
    MarkTimeSet();
}

void AnimationState::SetNormalizedTime(float normalized) {
    SetTime(normalized * Length());
}

void AnimationState::SetWeight(float weight) {
    m_weight = std::max(0.0f, weight);
    m_fading = false;
    m_stopWhenFaded = false;
    m_fadeSetFrame = m_owner->FrameNow();
}

void AnimationState::SetWrapMode(WrapMode mode) {
    if (mode == WrapMode::Default) {
        m_wrapSetByCode = false;
        m_owner->RefreshWrap(*this);
        return;
    }
    m_wrap = mode;
    m_wrapSetByCode = true;
}

void AnimationState::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_owner->NoteEnabled(*this);
    m_waiting = false;
    // Resuming counts from now: the pause is not made up for.
    if (enabled)
        m_timeSetFrame = m_owner->FrameNow();
}

bool AnimationState::AtEnd() const {
    if (m_wrap != WrapMode::Once && m_wrap != WrapMode::ClampForever)
        return false;
    // Negative speed plays towards 0, so that is its end; zero speed counts as forward.
    return m_speed >= 0.0f ? m_time >= Length() : m_time <= 0.0f;
}

float AnimationState::SampleTime() const {
    const float length = Length();
    switch (m_wrap) {
        case WrapMode::Loop:
            return Math::Repeat(m_time, length);
        case WrapMode::PingPong:
            return Math::PingPong(m_time, length);
        default:
            return Math::Clamp(m_time, 0.0f, length);
    }
}

void AnimationState::MarkTimeSet() {
    m_timeSetFrame = m_owner->FrameNow();
    // Events the jump skips don't fire, but one exactly at the new time does.
    m_eventTime = m_time;
    m_eventInclusive = true;
    m_reachedEnd = false;
}

}  // namespace ry
