// ActionTeleport: move through the teleport point Teleport; FadeGui asks for a screen fade.
#pragma once

#include "engine/core/Ref.h"
#include "game/agent/ActionBase.h"

namespace game {

class TeleportPoint;

class ActionTeleport : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_Teleport;
    ActionTeleport() : ActionBase(kType) {}

    bool ShowParticle = false;
    bool FadeGui = false;
    ry::Ref<TeleportPoint> Teleport;

    void Reset() override {
        ShowParticle = false;
        FadeGui = false;
    }
};

}  // namespace game
