// ActionAttackWhirl: a whirling attack with move Data (the two-sword fighter).
#pragma once

#include "engine/core/Ref.h"
#include "game/agent/ActionBase.h"

namespace game {

class AnimAttackData;

class ActionAttackWhirl : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_ATTACK_WHIRL;
    ActionAttackWhirl() : ActionBase(kType) {}

    ry::Ref<AnimAttackData> Data;
};

}  // namespace game
