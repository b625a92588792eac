// ActionRotate: turn towards Target when it is set, otherwise to Direction; RotationModifier scales the turn.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/agent/ActionBase.h"

namespace game {

class Agent;

class ActionRotate : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_Rotate;
    ActionRotate() : ActionBase(kType) {}

    ry::Vector3 Direction{0.0f, 0.0f, 0.0f};
    ry::Ref<Agent> Target;
    float RotationModifier = 1.0f;

    void Reset() override {
        Target = ry::Ref<Agent>();
        Direction = ry::Vector3(0.0f, 0.0f, 0.0f);
        RotationModifier = 1.0f;
    }
};

}  // namespace game
