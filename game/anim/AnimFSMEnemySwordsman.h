// AnimFSMEnemySwordsman: the swordsman's machine, the only one with a blocking state.
#pragma once

#include <cstdint>

#include "game/anim/AnimFSM.h"

namespace game {

class AnimFSMEnemySwordsman : public AnimFSM {
public:
    enum class E_MyAnimState : int32_t {
        E_IDLE = 0,
        E_GOTO = 1,
        E_COMBAT_MOVE = 2,
        Rotate = 3,
        E_ATTACK_MELEE = 4,
        E_PLAY_ANIM = 5,
        E_INJURY = 6,
        Knockdown = 7,
        E_DEATH = 8,
        E_BLOCK = 9,
    };
    static constexpr int kStateCount = 10;

    AnimFSMEnemySwordsman(ry::Animation& animEngine, Agent& owner);

    void DoAction(const ActionRef& action) override;
    const char* TypeName() const override { return "AnimFSMEnemySwordsman"; }

    // The state index an action of `type` switches to, or kNotRouted.
    static int StateIndexFor(ActionFactory::E_Type type);
    // The kind of state at each index.
    static E_AnimStateKind StateKindAt(int index);
};

}  // namespace game
