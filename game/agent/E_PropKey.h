// E_PropKey: index of a world-state slot (0 to 19); E_COUNT is the table size.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

// WorldState uses these numbers directly as array index and bit position, so each slot needs its
// own number and the range must stay free of gaps.
enum class E_PropKey : int32_t {
    // Lies below the first slot, so WorldState::IsSlot turns it down with a logged error instead
    // of letting it index the table.
    E_INVALID = -1,
    // WorldState::ToString starts its loop at E_ORDER, so this slot is left out of the printed
    // text.
    E_IDLING = 0,
    E_ORDER = 1,
    E_AT_TARGET_POS = 2,
    E_IN_DODGE = 3,
    E_ALERTED = 4,
    E_ATTACK_TARGET = 5,
    E_LOOKING_AT_TARGET = 6,
    E_IN_WEAPONS_RANGE = 7,
    E_WEAPON_IN_HANDS = 8,
    E_USE_WORLD_OBJECT = 9,
    E_PLAY_ANIM = 10,
    E_EVENT = 11,
    E_IN_BLOCK = 12,
    E_IN_COMBAT_RANGE = 13,
    E_AHEAD_OF_ENEMY = 14,
    E_BEHIND_ENEMY = 15,
    MoveToRight = 16,
    MoveToLeft = 17,
    BossIsNear = 18,
    // WorldState::ToString ends its loop at this key; a key numbered after it would not be printed
    // until that bound moves too.
    E_TELEPORT = 19,
    // Written as a number, so it does not grow by itself when a key is added.
    E_COUNT = 20,
};

}  // namespace game

RY_ENUM_NAMES(game::E_PropKey, {game::E_PropKey::E_INVALID, "E_INVALID"}, {game::E_PropKey::E_IDLING, "E_IDLING"},
              {game::E_PropKey::E_ORDER, "E_ORDER"}, {game::E_PropKey::E_AT_TARGET_POS, "E_AT_TARGET_POS"},
              {game::E_PropKey::E_IN_DODGE, "E_IN_DODGE"}, {game::E_PropKey::E_ALERTED, "E_ALERTED"},
              {game::E_PropKey::E_ATTACK_TARGET, "E_ATTACK_TARGET"},
              {game::E_PropKey::E_LOOKING_AT_TARGET, "E_LOOKING_AT_TARGET"},
              {game::E_PropKey::E_IN_WEAPONS_RANGE, "E_IN_WEAPONS_RANGE"},
              {game::E_PropKey::E_WEAPON_IN_HANDS, "E_WEAPON_IN_HANDS"},
              {game::E_PropKey::E_USE_WORLD_OBJECT, "E_USE_WORLD_OBJECT"},
              {game::E_PropKey::E_PLAY_ANIM, "E_PLAY_ANIM"}, {game::E_PropKey::E_EVENT, "E_EVENT"},
              {game::E_PropKey::E_IN_BLOCK, "E_IN_BLOCK"}, {game::E_PropKey::E_IN_COMBAT_RANGE, "E_IN_COMBAT_RANGE"},
              {game::E_PropKey::E_AHEAD_OF_ENEMY, "E_AHEAD_OF_ENEMY"},
              {game::E_PropKey::E_BEHIND_ENEMY, "E_BEHIND_ENEMY"}, {game::E_PropKey::MoveToRight, "MoveToRight"},
              {game::E_PropKey::MoveToLeft, "MoveToLeft"}, {game::E_PropKey::BossIsNear, "BossIsNear"},
              {game::E_PropKey::E_TELEPORT, "E_TELEPORT"}, {game::E_PropKey::E_COUNT, "E_COUNT"});
