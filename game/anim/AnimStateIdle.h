// AnimStateIdle: the default state of every machine. It stands the character still (no motion,
// no speed) in the idle clip of its weapon, and draws or puts away the weapon on an
// ActionWeaponShow, which it counts done once most of the show or hide clip has played. It never
// finishes by itself.
#pragma once

#include "game/agent/ActionWeaponShow.h"
#include "game/anim/AnimState.h"

namespace game {

class AnimStateIdle : public AnimState {
public:
    using AnimState::AnimState;

    float TimeToFinishWeaponAction = 0.0f;        // level time at which the show/hide clip counts as done
    ActionHandle<ActionWeaponShow> WeaponAction;  // the pending show/hide, or none

    bool HandleNewAction(const ActionRef& action) override;
    void Update() override;
    void OnDeactivate() override;

protected:
    void Initialize(const ActionRef& action) override;

private:
    void StartWeaponAction(ActionHandle<ActionWeaponShow> action);
    void PlayIdle();
};

}  // namespace game
