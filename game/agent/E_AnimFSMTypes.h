// E_AnimFSMTypes: which animation state machine an animation component builds; only the first five have one.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

// Numbers are independent of E_EnemyType: Peasant is 3 here and 1 there, BossOrochi 11 here and 10
// there. Casting between the two would pick the wrong entry.
enum class E_AnimFSMTypes : int32_t {
    Player = 0,
    Archer = 1,
    Swordsman = 2,
    Peasant = 3,
    DoubleSwordsman = 4,
    Musketeer = 5,
    MiniBoss01 = 6,
    MiniBoss02 = 7,
    Boss01 = 8,
    Boss02 = 9,
    Boss03 = 10,
    BossOrochi = 11,
};

}  // namespace game

// A new enumerator needs its own pair here too. The list stands outside the namespace, so each
// name is written out with game:: in front.
RY_ENUM_NAMES(game::E_AnimFSMTypes, {game::E_AnimFSMTypes::Player, "Player"}, {game::E_AnimFSMTypes::Archer, "Archer"},
              {game::E_AnimFSMTypes::Swordsman, "Swordsman"}, {game::E_AnimFSMTypes::Peasant, "Peasant"},
              {game::E_AnimFSMTypes::DoubleSwordsman, "DoubleSwordsman"},
              {game::E_AnimFSMTypes::Musketeer, "Musketeer"}, {game::E_AnimFSMTypes::MiniBoss01, "MiniBoss01"},
              {game::E_AnimFSMTypes::MiniBoss02, "MiniBoss02"}, {game::E_AnimFSMTypes::Boss01, "Boss01"},
              {game::E_AnimFSMTypes::Boss02, "Boss02"}, {game::E_AnimFSMTypes::Boss03, "Boss03"},
              {game::E_AnimFSMTypes::BossOrochi, "BossOrochi"});
