/*
 * Routes the two-sword fighter's actions over ten states, which the constructor builds. An
 * action's type becomes a slot number in StateIndexFor, and the shared DoActionTo does the
 * switching. StateIndexFor and StateKindAt are static and use no machine, so the routing can be
 * queried without building one.
 */
#include "game/anim/AnimFSMEnemyDoubleSwordsman.h"

#include "game/agent/ActionBase.h"

namespace game {

namespace {

// Entries 7 and 8 are Death, then Knockdown, to match this machine's enum. With the two swapped,
// E_DEATH would still go to slot 7 and start the knockdown state.
constexpr E_AnimStateKind kStates[AnimFSMEnemyDoubleSwordsman::kStateCount] = {
    E_AnimStateKind::Idle,        E_AnimStateKind::GoTo,       E_AnimStateKind::CombatMove, E_AnimStateKind::Rotate,
    E_AnimStateKind::AttackMelee, E_AnimStateKind::PlayAnim,   E_AnimStateKind::Injury,     E_AnimStateKind::Death,
    E_AnimStateKind::Knockdown,   E_AnimStateKind::AttackWhirl};

}  // namespace

AnimFSMEnemyDoubleSwordsman::AnimFSMEnemyDoubleSwordsman(ry::Animation& animEngine, Agent& owner)
    : AnimFSM(animEngine, owner) {
    BuildStates(kStates);
}

void AnimFSMEnemyDoubleSwordsman::DoAction(const ActionRef& action) {
    // Reading Type needs an action, so an empty reference ends here and leaves the current state
    // as it is.
    if (!action)
        return;
    DoActionTo(action, StateIndexFor(action->Type));
}

int AnimFSMEnemyDoubleSwordsman::StateIndexFor(ActionFactory::E_Type type) {
    using T = ActionFactory::E_Type;
    using S = E_MyAnimState;
    switch (type) {
        case T::E_GOTO:
            return static_cast<int>(S::GotoPos);
        case T::E_COMBAT_MOVE:
            return static_cast<int>(S::CombatMove);
        case T::E_Rotate:
            return static_cast<int>(S::Rotate);
        case T::E_ATTACK:
            return static_cast<int>(S::Attack);
        case T::E_WEAPON_SHOW:
            return static_cast<int>(S::Idle);
        case T::E_PLAY_ANIM:
            return static_cast<int>(S::PlayAnim);
        // Idle animations share the slot of other played ones, so that state has to accept both
        // action types.
        case T::E_PLAY_IDLE_ANIM:
            return static_cast<int>(S::PlayAnim);
        case T::E_INJURY:
            return static_cast<int>(S::Injury);
        case T::E_KNOCKDOWN:
            return static_cast<int>(S::Knockdown);
        case T::E_DEATH:
            return static_cast<int>(S::Death);
        case T::E_ATTACK_WHIRL:
            return static_cast<int>(S::AttackWhirl);
        default:
            return kNotRouted;
    }
}

E_AnimStateKind AnimFSMEnemyDoubleSwordsman::StateKindAt(int index) {
    return index >= 0 && index < kStateCount ? kStates[index] : E_AnimStateKind::E_COUNT;
}

}  // namespace game
