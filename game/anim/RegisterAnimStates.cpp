/*
 * Fills AnimStateFactory with one entry per animation state kind, tying each enum value to the
 * class built for it. This is the one place here that includes the concrete state headers
 * together, which lets code that builds states by kind do without them.
 */
#include "game/anim/RegisterAnimStates.h"

#include "game/anim/AnimStateAttackBow.h"
#include "game/anim/AnimStateAttackMelee.h"
#include "game/anim/AnimStateAttackWhirl.h"
#include "game/anim/AnimStateBlocking.h"
#include "game/anim/AnimStateCombatMove.h"
#include "game/anim/AnimStateDeath.h"
#include "game/anim/AnimStateFactory.h"
#include "game/anim/AnimStateGoTo.h"
#include "game/anim/AnimStateIdle.h"
#include "game/anim/AnimStateInjury.h"
#include "game/anim/AnimStateKnockdown.h"
#include "game/anim/AnimStateMove.h"
#include "game/anim/AnimStatePlayAnim.h"
#include "game/anim/AnimStateRoll.h"
#include "game/anim/AnimStateRotate.h"
#include "game/anim/AnimStateTeleport.h"
#include "game/anim/AnimStateUseLever.h"

namespace game {

// There is no guard against a second call, unlike in RegisterAnimComponents: calling again repeats
// every Register.
void RegisterAnimStates() {
    using K = E_AnimStateKind;
    // The kinds 0 to 15 each have a line below, and E_COUNT is only the end mark. A new state
    // needs an enum value before E_COUNT, its entry in RY_ENUM_NAMES, and an include and a line
    // here.
    AnimStateFactory::Register<AnimStateIdle>(K::Idle);
    AnimStateFactory::Register<AnimStateGoTo>(K::GoTo);
    AnimStateFactory::Register<AnimStateMove>(K::Move);
    AnimStateFactory::Register<AnimStateCombatMove>(K::CombatMove);
    AnimStateFactory::Register<AnimStateRotate>(K::Rotate);
    AnimStateFactory::Register<AnimStateAttackMelee>(K::AttackMelee);
    AnimStateFactory::Register<AnimStateAttackBow>(K::AttackBow);
    AnimStateFactory::Register<AnimStateAttackWhirl>(K::AttackWhirl);
    AnimStateFactory::Register<AnimStateBlocking>(K::Blocking);
    AnimStateFactory::Register<AnimStateInjury>(K::Injury);
    AnimStateFactory::Register<AnimStateKnockdown>(K::Knockdown);
    AnimStateFactory::Register<AnimStateDeath>(K::Death);
    AnimStateFactory::Register<AnimStateRoll>(K::Roll);
    AnimStateFactory::Register<AnimStateUseLever>(K::UseLever);
    AnimStateFactory::Register<AnimStateTeleport>(K::Teleport);
    AnimStateFactory::Register<AnimStatePlayAnim>(K::PlayAnim);
}

}  // namespace game
