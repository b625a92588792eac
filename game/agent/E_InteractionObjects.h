// E_InteractionObjects: kind of world object used; selects the use clip.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_InteractionObjects : int32_t {
    None = 0,
    UseLever = 1,
    Trigger = 2,
    UseExperience = 3,
    TriggerAnim = 4,
};

}  // namespace game

RY_ENUM_NAMES(game::E_InteractionObjects, {game::E_InteractionObjects::None, "None"},
              {game::E_InteractionObjects::UseLever, "UseLever"}, {game::E_InteractionObjects::Trigger, "Trigger"},
              {game::E_InteractionObjects::UseExperience, "UseExperience"},
              {game::E_InteractionObjects::TriggerAnim, "TriggerAnim"});
