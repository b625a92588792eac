// E_InteractionType: switch direction of a use (orders, BlackBoard.Interaction, ActionUseLever).
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_InteractionType : int32_t {
    None = 0,
    On = 1,
    Off = 2,
};

}  // namespace game

RY_ENUM_NAMES(game::E_InteractionType, {game::E_InteractionType::None, "None"}, {game::E_InteractionType::On, "On"},
              {game::E_InteractionType::Off, "Off"});
