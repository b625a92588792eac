// AnimFSMEnemyDoubleSwordsman: the two-sword fighter's machine, with the whirl attack. Its death and knockdown
// states sit the other way round from the other enemy machines (7 death, 8 knockdown).
#pragma once

#include <cstdint>

#include "game/anim/AnimFSM.h"

namespace game {

class AnimFSMEnemyDoubleSwordsman : public AnimFSM {
public:
    enum class E_MyAnimState : int32_t {
        Idle = 0,
        GotoPos = 1,
        CombatMove = 2,
        Rotate = 3,
        Attack = 4,
        PlayAnim = 5,
        Injury = 6,
        Death = 7,
        Knockdown = 8,
        AttackWhirl = 9,
    };
    static constexpr int kStateCount = 10;

    AnimFSMEnemyDoubleSwordsman(ry::Animation& animEngine, Agent& owner);

    void DoAction(const ActionRef& action) override;
    const char* TypeName() const override { return "AnimFSMEnemyDoubleSwordsman"; }

    // The state index an action of `type` switches to, or kNotRouted.
    static int StateIndexFor(ActionFactory::E_Type type);
    // The kind of state at each index.
    static E_AnimStateKind StateKindAt(int index);
};

}  // namespace game
