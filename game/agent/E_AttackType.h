// E_AttackType: kind of attack; X and O are the two attack inputs the hero's combos are made of.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_AttackType : int32_t {
    None = -1,
    X = 0,
    O = 1,
    BossBash = 2,
    Fatality = 3,
    Counter = 4,
    Berserk = 5,
    Max = 6,
};

}  // namespace game

RY_ENUM_NAMES(game::E_AttackType, {game::E_AttackType::None, "None"}, {game::E_AttackType::X, "X"},
              {game::E_AttackType::O, "O"}, {game::E_AttackType::BossBash, "BossBash"},
              {game::E_AttackType::Fatality, "Fatality"}, {game::E_AttackType::Counter, "Counter"},
              {game::E_AttackType::Berserk, "Berserk"}, {game::E_AttackType::Max, "Max"});
