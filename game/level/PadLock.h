// PadLock: a barrier that closes a combat area and opens again. Spawn zones lock their barriers
// when the hero walks in and unlock the way on when the zone is cleared. Closed (E_ON), the barrier
// shows, blocks with its Collision object and loops AnimLoop; opening plays AnimOFF and SoundOff
// and then hides it: the collider goes once the opening clip is over, the barrier itself once the
// longer of the clip and the sound is over (both 0.3 s after the call).
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace ry {
class Animation;
class AnimationClip;
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace ry

namespace game {

class PadLock : public ry::Component {
public:
    enum class E_State : int32_t { E_OFF = 0, E_ON = 1 };

    PadLock();

    // ---- designer fields ----
    ry::Ref<ry::GameObject> Collision;            // holds the blocking collider; may be absent
    const ry::AnimationClip* AnimON = nullptr;    // closing; may be absent
    const ry::AnimationClip* AnimOFF = nullptr;   // opening; may be absent
    const ry::AnimationClip* AnimLoop = nullptr;  // while closed; may be absent
    const ry::AudioClip* SoundOn = nullptr;
    const ry::AudioClip* SoundOff = nullptr;
    bool HideWhenUnlock = true;  // the barrier's object is switched off while open

    E_State State = E_State::E_OFF;

    template <class F>
    void Fields(F& f) {
        f("Collision", Collision);
        f("AnimON", AnimON);
        f("AnimOFF", AnimOFF);
        f("AnimLoop", AnimLoop);
        f("SoundOn", SoundOn);
        f("SoundOff", SoundOff);
        f("HideWhenUnlock", HideWhenUnlock);
    }

    // Closes the barrier (nothing when already closed).
    void Lock();
    // Opens a closed barrier (nothing when open).
    void Unlock();
    // Open and hidden at once, without clips or sounds.
    void Reset();

    void OnCreate() override;
    void OnEnable() override;
    const char* TypeName() const override { return "PadLock"; }

private:
    ry::Routine HideRoutine();
    void CollisionOff();
    void SetCollision(bool on);
    // Plays a clip on the barrier's player (added to it first when the player lacks it).
    bool PlayClip(const ry::AnimationClip* clip, bool queued);

    ry::Ref<ry::Animation> m_Animation;
    ry::GameObject* m_SceneObject = nullptr;
    ry::Ref<ry::AudioSource> m_Audio;
};

}  // namespace game

RY_ENUM_NAMES(game::PadLock::E_State, {game::PadLock::E_State::E_OFF, "E_OFF"}, {game::PadLock::E_State::E_ON, "E_ON"});
