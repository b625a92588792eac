// UIShowMode: what showing a panel does to the panels already shown.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class UIShowMode : int32_t {
    M_Nothing = 0,
    M_HideAllExceptAbove = 1,  // hides the first shown panel that is not always above
    M_HideAll = 2,
};

}  // namespace game

RY_ENUM_NAMES(game::UIShowMode, {game::UIShowMode::M_Nothing, "M_Nothing"},
              {game::UIShowMode::M_HideAllExceptAbove, "M_HideAllExceptAbove"},
              {game::UIShowMode::M_HideAll, "M_HideAll"});
