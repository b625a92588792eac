// ActionUseLever: use the world object InterObj in direction Interaction.
#pragma once

#include "engine/core/Ref.h"
#include "game/agent/ActionBase.h"
#include "game/agent/E_InteractionType.h"

namespace game {

class UsableObject;

class ActionUseLever : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_USE_LEVER;
    ActionUseLever() : ActionBase(kType) {}

    ry::Ref<UsableObject> InterObj;
    E_InteractionType Interaction = E_InteractionType::None;
};

}  // namespace game
