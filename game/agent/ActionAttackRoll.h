// ActionAttackRoll: a rolling attack with move Data at Target.
#pragma once

#include "engine/core/Ref.h"
#include "game/agent/ActionBase.h"

namespace game {

class Agent;
class AnimAttackData;

class ActionAttackRoll : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_ATTACK_ROLL;
    ActionAttackRoll() : ActionBase(kType) {}

    ry::Ref<AnimAttackData> Data;
    ry::Ref<Agent> Target;
};

}  // namespace game
