// E_WeaponType: weapon a character uses or was hit by; carried in hit actions, passed to the clip queries.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_WeaponType : int32_t {
    None = -1,
    Katana = 0,
    Body = 1,
    Bow = 2,
    Max = 3,
};

}  // namespace game

RY_ENUM_NAMES(game::E_WeaponType, {game::E_WeaponType::None, "None"}, {game::E_WeaponType::Katana, "Katana"},
              {game::E_WeaponType::Body, "Body"}, {game::E_WeaponType::Bow, "Bow"}, {game::E_WeaponType::Max, "Max"});
