// ActionCombatMove: a combat-stance move relative to Target, bounded by DistanceToMove and MinDistanceToTarget.
// A recycled one keeps its previous Target.
#pragma once

#include "engine/core/Ref.h"
#include "game/agent/ActionBase.h"
#include "game/agent/E_MotionType.h"
#include "game/agent/E_MoveType.h"

namespace game {

class Agent;

class ActionCombatMove : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_COMBAT_MOVE;
    ActionCombatMove() : ActionBase(kType) {}

    ry::Ref<Agent> Target;  // kept by Reset
    float DistanceToMove = 0.0f;
    float MinDistanceToTarget = 0.0f;
    E_MoveType MoveType = E_MoveType::Forward;
    E_MotionType MotionType = E_MotionType::Walk;

    void Reset() override {
        DistanceToMove = 0.0f;
        MinDistanceToTarget = 0.0f;
        MoveType = E_MoveType::Forward;
        MotionType = E_MotionType::Walk;
    }
};

}  // namespace game
