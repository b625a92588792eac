// ActionPlayAnim: play the clip named AnimName.
#pragma once

#include <string>

#include "game/agent/ActionBase.h"

namespace game {

class ActionPlayAnim : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_PLAY_ANIM;
    ActionPlayAnim() : ActionBase(kType) {}

    std::string AnimName;
};

}  // namespace game
