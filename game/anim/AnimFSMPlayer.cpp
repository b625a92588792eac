/*
 * Routes the hero's actions to nine states, which are built on demand and not in the constructor.
 * Prepare fills the slots ahead of the first frame, and Initialize makes sure they exist before it
 * starts the idle state. DoAction relies on one of the two having run, since it switches between
 * those slots.
 */
#include "game/anim/AnimFSMPlayer.h"

#include "game/agent/ActionBase.h"

namespace game {

namespace {

constexpr E_AnimStateKind kStates[AnimFSMPlayer::kStateCount] = {
    E_AnimStateKind::Idle,        E_AnimStateKind::GoTo,   E_AnimStateKind::Move,
    E_AnimStateKind::AttackMelee, E_AnimStateKind::Roll,   E_AnimStateKind::UseLever,
    E_AnimStateKind::Teleport,    E_AnimStateKind::Injury, E_AnimStateKind::Death};

}  // namespace

AnimFSMPlayer::AnimFSMPlayer(ry::Animation& animEngine, Agent& owner) : AnimFSM(animEngine, owner) {}

void AnimFSMPlayer::Prepare() {
    // The states are built once; starting again (a respawn) reuses them.
    if (AnimStates.empty())
        BuildStates(kStates);
}

void AnimFSMPlayer::Initialize() {
    // This must come first: the base Initialize makes slot 0 current, and without an earlier
    // Prepare there would be no slot 0. When the states already exist, the call changes nothing.
    Prepare();
    AnimFSM::Initialize();
}

void AnimFSMPlayer::DoAction(const ActionRef& action) {
    if (!action)
        return;
    DoActionTo(action, StateIndexFor(action->Type));
}

int AnimFSMPlayer::StateIndexFor(ActionFactory::E_Type type) {
    using T = ActionFactory::E_Type;
    using S = E_MyAnimState;
    switch (type) {
        case T::E_GOTO:
            return static_cast<int>(S::E_GOTO);
        case T::E_MOVE:
            return static_cast<int>(S::E_MOVE);
        case T::E_ATTACK:
            return static_cast<int>(S::E_ATTACK_MELEE);
        case T::E_ROLL:
            return static_cast<int>(S::E_ROLL);
        case T::E_WEAPON_SHOW:
            return static_cast<int>(S::E_IDLE);
        case T::E_USE_LEVER:
            return static_cast<int>(S::E_USE_LEVER);
        case T::E_Teleport:
            return static_cast<int>(S::E_Teleport);
        case T::E_INJURY:
            return static_cast<int>(S::E_INJURY);
        case T::E_DEATH:
            return static_cast<int>(S::E_DEATH);
        // Actions the hero has no state for, such as E_KNOCKDOWN, E_BLOCK or E_COMBAT_MOVE, end
        // here.
        default:
            return kNotRouted;
    }
}

E_AnimStateKind AnimFSMPlayer::StateKindAt(int index) {
    return index >= 0 && index < kStateCount ? kStates[index] : E_AnimStateKind::E_COUNT;
}

}  // namespace game
