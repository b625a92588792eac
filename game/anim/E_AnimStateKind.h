// E_AnimStateKind: the concrete animation state classes. A state machine names its state table by
// kind, and AnimStateFactory makes the state of each kind, so the machines do not depend on the
// state classes themselves.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_AnimStateKind : int32_t {
    Idle = 0,         // AnimStateIdle
    GoTo = 1,         // AnimStateGoTo
    Move = 2,         // AnimStateMove
    CombatMove = 3,   // AnimStateCombatMove
    Rotate = 4,       // AnimStateRotate
    AttackMelee = 5,  // AnimStateAttackMelee
    AttackBow = 6,    // AnimStateAttackBow
    AttackWhirl = 7,  // AnimStateAttackWhirl
    Blocking = 8,     // AnimStateBlocking
    Injury = 9,       // AnimStateInjury
    Knockdown = 10,   // AnimStateKnockdown
    Death = 11,       // AnimStateDeath
    Roll = 12,        // AnimStateRoll
    UseLever = 13,    // AnimStateUseLever
    Teleport = 14,    // AnimStateTeleport
    PlayAnim = 15,    // AnimStatePlayAnim
    E_COUNT = 16,
};

}  // namespace game

RY_ENUM_NAMES(
    game::E_AnimStateKind, {game::E_AnimStateKind::Idle, "AnimStateIdle"},
    {game::E_AnimStateKind::GoTo, "AnimStateGoTo"}, {game::E_AnimStateKind::Move, "AnimStateMove"},
    {game::E_AnimStateKind::CombatMove, "AnimStateCombatMove"}, {game::E_AnimStateKind::Rotate, "AnimStateRotate"},
    {game::E_AnimStateKind::AttackMelee, "AnimStateAttackMelee"},
    {game::E_AnimStateKind::AttackBow, "AnimStateAttackBow"},
    {game::E_AnimStateKind::AttackWhirl, "AnimStateAttackWhirl"},
    {game::E_AnimStateKind::Blocking, "AnimStateBlocking"}, {game::E_AnimStateKind::Injury, "AnimStateInjury"},
    {game::E_AnimStateKind::Knockdown, "AnimStateKnockdown"}, {game::E_AnimStateKind::Death, "AnimStateDeath"},
    {game::E_AnimStateKind::Roll, "AnimStateRoll"}, {game::E_AnimStateKind::UseLever, "AnimStateUseLever"},
    {game::E_AnimStateKind::Teleport, "AnimStateTeleport"}, {game::E_AnimStateKind::PlayAnim, "AnimStatePlayAnim"});
