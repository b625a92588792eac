// ActionMove: move along the blackboard's desired direction (the hero's stick).
#pragma once

#include "game/agent/ActionBase.h"
#include "game/agent/E_MoveType.h"

namespace game {

class ActionMove : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_MOVE;
    ActionMove() : ActionBase(kType) {}

    E_MoveType MoveType = E_MoveType::Forward;
};

}  // namespace game
