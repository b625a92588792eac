// ActionAttack: strike with attack move Data at Target along AttackDir. Hit and AttackPhaseDone are written by the
// attack state while it runs. A recycled one keeps its previous AttackDir.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/agent/ActionBase.h"
#include "game/agent/E_AttackType.h"

namespace game {

class Agent;
class AnimAttackData;

class ActionAttack : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_ATTACK;
    ActionAttack() : ActionBase(kType) {}

    ry::Ref<Agent> Target;
    ry::Ref<AnimAttackData> Data;
    E_AttackType AttackType = E_AttackType::None;
    ry::Vector3 AttackDir{0.0f, 0.0f, 0.0f};  // kept by Reset
    bool Hit = false;
    bool AttackPhaseDone = false;

    void Reset() override {
        Target = ry::Ref<Agent>();
        Data = ry::Ref<AnimAttackData>();
        Hit = false;
        AttackPhaseDone = false;
        AttackType = E_AttackType::None;
    }
    // "HumanActionAttack <target name or no target> <attack type> <status>"
    std::string ToString() const override;
};

}  // namespace game
