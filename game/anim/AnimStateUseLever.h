// AnimStateUseLever: the hero uses a lever (or a similar object). The hero first lines up with the
// object's entry point (about 0.1 s), then plays the use clip, and stays until both its own clip and
// the object's clip (TriggerObject::ObjectAnim) have had time to finish. A second lever use while
// one runs is refused.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"
#include "engine/core/Ref.h"
#include "game/agent/ActionUseLever.h"
#include "game/anim/AnimState.h"

namespace game {

class UsableObject;

class AnimStateUseLever : public AnimState {
public:
    enum class E_State : int32_t {
        E_PREPARING_FOR_USE = 0,
        E_USING = 1,
    };

    using AnimState::AnimState;

    ActionHandle<ActionUseLever> Action;
    ry::Ref<UsableObject> InterObj;  // not used
    ry::Quaternion FinalRotation = ry::Math::Identity();
    ry::Quaternion StartRotation = ry::Math::Identity();
    ry::Vector3 StartPosition{0.0f, 0.0f, 0.0f};
    ry::Vector3 FinalPosition{0.0f, 0.0f, 0.0f};
    float RotationProgress = 0.0f;  // 0..1
    float MoveTime = 0.0f;          // seconds of the alignment step
    float CurrentMoveTime = 0.0f;
    float EndOfStateTime = 0.0f;  // level time
    bool RotationOk = false;
    bool PositionOK = false;
    E_State State = E_State::E_PREPARING_FOR_USE;

    void OnActivate(const ActionRef& action) override;
    void OnDeactivate() override;
    void Release() override;
    bool HandleNewAction(const ActionRef& action) override;
    void Update() override;

protected:
    void Initialize(const ActionRef& action) override;

private:
    void StartUse();
};

}  // namespace game

RY_ENUM_NAMES(game::AnimStateUseLever::E_State,
              {game::AnimStateUseLever::E_State::E_PREPARING_FOR_USE, "E_PREPARING_FOR_USE"},
              {game::AnimStateUseLever::E_State::E_USING, "E_USING"});
