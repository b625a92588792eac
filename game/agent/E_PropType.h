// E_PropType: kind of value a world-state property holds.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

// The tag decides which typed getter may read a property: WorldState::SetWSProperty switches on it
// and copies an E_INT through GetInt. A new kind needs a case there, or copying it ends in the
// error log.
enum class E_PropType : int32_t {
    E_INVALID = -1,
    E_BOOL = 0,
    E_INT = 1,
    E_FLOAT = 2,
    E_VECTOR = 3,
    E_AGENT = 4,
    E_EVENT = 5,
    E_ORDER = 6,
};

}  // namespace game

RY_ENUM_NAMES(game::E_PropType, {game::E_PropType::E_INVALID, "E_INVALID"}, {game::E_PropType::E_BOOL, "E_BOOL"},
              {game::E_PropType::E_INT, "E_INT"}, {game::E_PropType::E_FLOAT, "E_FLOAT"},
              {game::E_PropType::E_VECTOR, "E_VECTOR"}, {game::E_PropType::E_AGENT, "E_AGENT"},
              {game::E_PropType::E_EVENT, "E_EVENT"}, {game::E_PropType::E_ORDER, "E_ORDER"});
