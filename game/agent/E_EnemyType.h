// E_EnemyType: kind of enemy (Agent.EnemyType); the spawn zones choose the enemy template by it.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_EnemyType : int32_t {
    None = -1,
    // Spelled with a capital M, unlike Swordsman in E_AnimFSMTypes, so the name texts of the two
    // enums are not interchangeable.
    SwordsMan = 0,
    Peasant = 1,
    TwoSwordsMan = 2,
    Bowman = 3,
    PeasantLow = 4,
    MiniBoss01 = 5,
    SwordsManLow = 6,
    // These three keep 7 to 9 occupied, so BossOrochi sits at 10.
    notUsed03 = 7,
    notUsed04 = 8,
    notUsed05 = 9,
    BossOrochi = 10,
    // Counts the notUsed entries as well: a table indexed by enemy type needs 11 slots, and None
    // at -1 has none.
    Max = 11,
};

}  // namespace game

RY_ENUM_NAMES(game::E_EnemyType, {game::E_EnemyType::None, "None"}, {game::E_EnemyType::SwordsMan, "SwordsMan"},
              {game::E_EnemyType::Peasant, "Peasant"}, {game::E_EnemyType::TwoSwordsMan, "TwoSwordsMan"},
              {game::E_EnemyType::Bowman, "Bowman"}, {game::E_EnemyType::PeasantLow, "PeasantLow"},
              {game::E_EnemyType::MiniBoss01, "MiniBoss01"}, {game::E_EnemyType::SwordsManLow, "SwordsManLow"},
              {game::E_EnemyType::notUsed03, "notUsed03"}, {game::E_EnemyType::notUsed04, "notUsed04"},
              {game::E_EnemyType::notUsed05, "notUsed05"}, {game::E_EnemyType::BossOrochi, "BossOrochi"},
              {game::E_EnemyType::Max, "Max"});
