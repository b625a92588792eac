// AnimationState: one clip on one animation player, with its own playback settings. A player has a
// named state per clip (GetState(name)); CrossFadeQueued and PlayQueued make extra copies that the
// player recycles once they are done, so a pointer to a copy is only good while it plays.
//
// Time is the unscaled clip time in seconds: it grows by the frame time times Speed while the
// state plays. For Loop and PingPong it keeps growing (NormalizedTime 2.5 is half-way through the
// third pass); Once and ClampForever stay within 0..Length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/AnimationBlendMode.h"
#include "engine/animation/KeyCursor.h"
#include "engine/animation/PlayMode.h"
#include "engine/animation/WrapMode.h"

namespace ry {

class Animation;
class AnimationClip;

class AnimationState {
public:
    AnimationState() = default;
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const std::string& Name() const { return m_name; }
    const AnimationClip& Clip() const { return *m_clip; }
    float Length() const;  // the clip's own length; Speed does not change it

    float Time() const { return m_time; }
    // Jumps to a time; the pose shows it from the next sampling on, and events from there on fire.
    void SetTime(float seconds);
    float NormalizedTime() const;
    void SetNormalizedTime(float normalized);

    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    float Weight() const { return m_weight; }
    void SetWeight(float weight);  // also ends a fade in progress
    WrapMode GetWrapMode() const { return m_wrap; }
    void SetWrapMode(WrapMode mode);  // Default: back to the clip's or the player's mode
    AnimationBlendMode GetBlendMode() const { return m_blend; }
    void SetBlendMode(AnimationBlendMode mode) { m_blend = mode; }

    // A state plays while it is enabled; disabling pauses it where it is (Stop also rewinds).
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);

    bool IsQueuedCopy() const { return m_original != nullptr; }
    bool IsWaitingInQueue() const { return m_waiting; }

private:
    friend class Animation;

    bool AtEnd() const;  // a non-looping state at the end it plays towards
    float SampleTime() const;
    void MarkTimeSet();

    Animation* m_owner = nullptr;
    const AnimationClip* m_clip = nullptr;
    std::string m_name;
    AnimationState* m_original = nullptr;  // for queued copies: the named state they copy

    float m_time = 0.0f;
    float m_speed = 1.0f;
    float m_weight = 0.0f;
    int m_layer = 0;
    WrapMode m_wrap = WrapMode::Once;  // never Default: the clip's own, or else the player's
    bool m_wrapSetByCode = false;      // set through SetWrapMode: the player's mode no longer applies
    AnimationBlendMode m_blend = AnimationBlendMode::Blend;
    bool m_enabled = false;

    // Fading towards m_fadeTarget at m_fadeRate weight per second.
    bool m_fading = false;
    float m_fadeTarget = 0.0f;
    float m_fadeRate = 0.0f;
    bool m_stopWhenFaded = false;

    // Changes made during a frame take effect without advancing in that frame's animation step,
    // so a state's time is always the game time passed since it was started or set.
    int64_t m_timeSetFrame = -1;
    int64_t m_fadeSetFrame = -1;
    bool m_reachedEnd = false;  // a Once state reached its end this frame; stopped after sampling

    // Events fire for clip times in (m_eventTime, m_time], and at m_eventTime itself when inclusive.
    float m_eventTime = 0.0f;
    bool m_eventInclusive = true;

    // Queued copies waiting to start.
    bool m_waiting = false;
    bool m_queueCrossFade = false;
    float m_queueFade = 0.0f;
    PlayMode m_queuePlayMode = PlayMode::StopSameLayer;

    int m_binding = -1;  // index of the clip's binding on the player; -1 until bound
    int m_index = -1;    // a named state's place among the player's named states; -1 for a copy
    // Where sampling last landed in each key list of the clip: five per track (position,
    // rotation, scale, colour, active).
    std::vector<KeyCursor> m_cursors;
};

}  // namespace ry
