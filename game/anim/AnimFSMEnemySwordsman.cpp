/*
 * Maps the swordsman's actions to ten states, the last of them for blocking. The constructor makes
 * the states from a table, and a non-empty action goes through StateIndexFor to DoActionTo, which
 * offers it to the current state or switches to the slot found. Adding a state means changing the
 * enum, kStateCount, the table and the switch together.
 */
#include "game/anim/AnimFSMEnemySwordsman.h"

#include "game/agent/ActionBase.h"

namespace game {

namespace {

// kStateCount fixes the array's size: one kind too many fails to compile, but one too few compiles
// and leaves the last slot with the enum's zero value.
constexpr E_AnimStateKind kStates[AnimFSMEnemySwordsman::kStateCount] = {
    E_AnimStateKind::Idle,        E_AnimStateKind::GoTo,     E_AnimStateKind::CombatMove, E_AnimStateKind::Rotate,
    E_AnimStateKind::AttackMelee, E_AnimStateKind::PlayAnim, E_AnimStateKind::Injury,     E_AnimStateKind::Knockdown,
    E_AnimStateKind::Death,       E_AnimStateKind::Blocking};

}  // namespace

AnimFSMEnemySwordsman::AnimFSMEnemySwordsman(ry::Animation& animEngine, Agent& owner) : AnimFSM(animEngine, owner) {
    BuildStates(kStates);
}

void AnimFSMEnemySwordsman::DoAction(const ActionRef& action) {
    if (!action)
        return;
    DoActionTo(action, StateIndexFor(action->Type));
}

int AnimFSMEnemySwordsman::StateIndexFor(ActionFactory::E_Type type) {
    using T = ActionFactory::E_Type;
    using S = E_MyAnimState;
    switch (type) {
        case T::E_GOTO:
            return static_cast<int>(S::E_GOTO);
        case T::E_COMBAT_MOVE:
            return static_cast<int>(S::E_COMBAT_MOVE);
        case T::E_Rotate:
            return static_cast<int>(S::Rotate);
        case T::E_ATTACK:
            return static_cast<int>(S::E_ATTACK_MELEE);
        case T::E_WEAPON_SHOW:
            return static_cast<int>(S::E_IDLE);
        case T::E_PLAY_ANIM:
            return static_cast<int>(S::E_PLAY_ANIM);
        case T::E_PLAY_IDLE_ANIM:
            return static_cast<int>(S::E_PLAY_ANIM);
        case T::E_INJURY:
            return static_cast<int>(S::E_INJURY);
        case T::E_KNOCKDOWN:
            return static_cast<int>(S::Knockdown);
        case T::E_DEATH:
            return static_cast<int>(S::E_DEATH);
        // E_BLOCK names two things here: the action type on the case line, and slot 9 on the
        // return, where the table holds Blocking.
        case T::E_BLOCK:
            return static_cast<int>(S::E_BLOCK);
        default:
            return kNotRouted;
    }
}

E_AnimStateKind AnimFSMEnemySwordsman::StateKindAt(int index) {
    return index >= 0 && index < kStateCount ? kStates[index] : E_AnimStateKind::E_COUNT;
}

}  // namespace game
