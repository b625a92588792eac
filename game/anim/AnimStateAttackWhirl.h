// AnimStateAttackWhirl: the two-sword fighter's spinning charge. For most of one clip the fighter
// spins towards the hero, easing up to twice its whirl speed; from 10 % of the clip on it moves and,
// on every update the hero is within weapon range, hurts the hero (10 health and an injury, and the
// hero's hit counter goes back to 0); a spin sound plays every 0.75 s. A blocked step ends the
// movement and the hits for the rest of the whirl. The blades effect shows from 1 s after the start
// to 1 s before the clip ends. The state ends at 0.9 of the clip with E_IDLING set.
#pragma once

#include <string_view>

#include "game/agent/ActionAttackWhirl.h"
#include "game/anim/AnimState.h"
#include "game/combat/CacheData.h"

namespace game {

class AnimStateAttackWhirl : public AnimState {
public:
    using AnimState::AnimState;

    ActionHandle<ActionAttackWhirl> Action;
    float MaxSpeed = 2.0f;
    float TimeToEndState = 0.0f;  // level time
    bool MoveOk = false;          // the spin still moves (and hits)
    CacheData Effect;             // the blades while they show, else empty
    float TimeToStartEffect = 0.0f;
    float TimeToEndEffect = 0.0f;
    ry::Quaternion FinalRotation = ry::Math::Identity();
    ry::Quaternion StartRotation = ry::Math::Identity();
    float NoHitTimer = 0.0f;  // level time of the next spin sound
    float RotationProgress = 0.0f;

    void OnActivate(const ActionRef& action) override;
    void OnDeactivate() override;
    void Update() override;

protected:
    void Initialize(const ActionRef& action) override;

private:
    void AimAtHero();

    std::string_view m_Clip;
    float m_StartTime = 0.0f;   // level time the whirl started
    float m_ClipLength = 0.0f;  // seconds
    float m_ClipSpeed = 1.0f;   // the clip's playback speed
};

}  // namespace game
