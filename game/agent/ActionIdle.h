// ActionIdle: stand idle; whichever state accepts it as a new action takes it.
#pragma once

#include "game/agent/ActionBase.h"

namespace game {

class ActionIdle : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_IDLE;
    ActionIdle() : ActionBase(kType) {}
};

}  // namespace game
