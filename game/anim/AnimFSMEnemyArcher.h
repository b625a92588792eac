// AnimFSMEnemyArcher: the bowman's machine; its attack state shoots the bow.
#pragma once

#include <cstdint>

#include "game/anim/AnimFSM.h"

namespace game {

class AnimFSMEnemyArcher : public AnimFSM {
public:
    enum class E_MyAnimState : int32_t {
        idle = 0,
        gotoPos = 1,
        combatMove = 2,
        Rotate = 3,
        attack = 4,
        playAnim = 5,
        injury = 6,
        knockdown = 7,
        death = 8,
    };
    static constexpr int kStateCount = 9;

    AnimFSMEnemyArcher(ry::Animation& animEngine, Agent& owner);

    void DoAction(const ActionRef& action) override;
    const char* TypeName() const override { return "AnimFSMEnemyArcher"; }

    // The state index an action of `type` switches to, or kNotRouted.
    static int StateIndexFor(ActionFactory::E_Type type);
    // The kind of state at each index.
    static E_AnimStateKind StateKindAt(int index);
};

}  // namespace game
