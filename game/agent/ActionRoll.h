// ActionRoll: a roll; the roll state takes its direction from the blackboard.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/agent/ActionBase.h"

namespace game {

class Agent;

class ActionRoll : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_ROLL;
    ActionRoll() : ActionBase(kType) {}

    ry::Vector3 Direction{0.0f, 0.0f, 0.0f};
    ry::Ref<Agent> ToTarget;

    void Reset() override { ToTarget = ry::Ref<Agent>(); }
};

}  // namespace game
