// E_LookType: BlackBoard.LookType, read by the go-to state.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_LookType : int32_t {
    None = 0,
    TrackTarget = 1,
};

}  // namespace game

RY_ENUM_NAMES(game::E_LookType, {game::E_LookType::None, "None"}, {game::E_LookType::TrackTarget, "TrackTarget"});
