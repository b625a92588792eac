// RETURN_TYPES: tri-state result; vocabulary only.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

// Compare with the enumerators and do not cast to bool: INVALID is -1, which would convert to true
// just like TRUE_RETURN.
enum class RETURN_TYPES : int32_t {
    INVALID = -1,
    FALSE_RETURN = 0,
    TRUE_RETURN = 1,
};

}  // namespace game

RY_ENUM_NAMES(game::RETURN_TYPES, {game::RETURN_TYPES::INVALID, "INVALID"},
              {game::RETURN_TYPES::FALSE_RETURN, "FALSE_RETURN"}, {game::RETURN_TYPES::TRUE_RETURN, "TRUE_RETURN"});
