/*
 * Sorts the bowman's actions into nine states. The constructor fills the machine from a table of
 * state kinds, and DoAction later turns an action's type into an index into those same slots, so
 * the table and the enum must list the states in one order.
 */
#include "game/anim/AnimFSMEnemyArcher.h"

#include "game/agent/ActionBase.h"

namespace game {

namespace {

// Position carries the meaning: slot 4 holds AttackBow because attack is 4 in E_MyAnimState.
// Swapping two entries would still compile, but would send their actions to each other's state.
constexpr E_AnimStateKind kStates[AnimFSMEnemyArcher::kStateCount] = {
    E_AnimStateKind::Idle,   E_AnimStateKind::GoTo,      E_AnimStateKind::CombatMove,
    E_AnimStateKind::Rotate, E_AnimStateKind::AttackBow, E_AnimStateKind::PlayAnim,
    E_AnimStateKind::Injury, E_AnimStateKind::Knockdown, E_AnimStateKind::Death};

}  // namespace

AnimFSMEnemyArcher::AnimFSMEnemyArcher(ry::Animation& animEngine, Agent& owner) : AnimFSM(animEngine, owner) {
    BuildStates(kStates);
}

void AnimFSMEnemyArcher::DoAction(const ActionRef& action) {
    if (!action)
        return;
    DoActionTo(action, StateIndexFor(action->Type));
}

int AnimFSMEnemyArcher::StateIndexFor(ActionFactory::E_Type type) {
    using T = ActionFactory::E_Type;
    using S = E_MyAnimState;
    switch (type) {
        case T::E_GOTO:
            return static_cast<int>(S::gotoPos);
        case T::E_COMBAT_MOVE:
            return static_cast<int>(S::combatMove);
        case T::E_Rotate:
            return static_cast<int>(S::Rotate);
        case T::E_ATTACK:
            return static_cast<int>(S::attack);
        // Showing the weapon has no state of its own; the idle state receives the action.
        case T::E_WEAPON_SHOW:
            return static_cast<int>(S::idle);
        case T::E_PLAY_ANIM:
            return static_cast<int>(S::playAnim);
        case T::E_PLAY_IDLE_ANIM:
            return static_cast<int>(S::playAnim);
        case T::E_INJURY:
            return static_cast<int>(S::injury);
        case T::E_KNOCKDOWN:
            return static_cast<int>(S::knockdown);
        case T::E_DEATH:
            return static_cast<int>(S::death);
        default:
            return kNotRouted;
    }
}

E_AnimStateKind AnimFSMEnemyArcher::StateKindAt(int index) {
    // Index 9 or kNotRouted gives E_COUNT instead of reading outside the table.
    return index >= 0 && index < kStateCount ? kStates[index] : E_AnimStateKind::E_COUNT;
}

}  // namespace game
