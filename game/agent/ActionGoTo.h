// ActionGoTo: go to FinalPosition, moving in MoveType with gait Motion.
#pragma once

#include "engine/math/Math.h"
#include "game/agent/ActionBase.h"
#include "game/agent/E_MotionType.h"
#include "game/agent/E_MoveType.h"

namespace game {

class ActionGoTo : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_GOTO;
    ActionGoTo() : ActionBase(kType) {}

    ry::Vector3 FinalPosition{0.0f, 0.0f, 0.0f};
    E_MoveType MoveType = E_MoveType::None;
    E_MotionType Motion = E_MotionType::None;
};

}  // namespace game
