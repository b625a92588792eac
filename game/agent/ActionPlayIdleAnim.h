// ActionPlayIdleAnim: play an idle clip.
#pragma once

#include "game/agent/ActionBase.h"

namespace game {

class ActionPlayIdleAnim : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_PLAY_IDLE_ANIM;
    ActionPlayIdleAnim() : ActionBase(kType) {}
};

}  // namespace game
