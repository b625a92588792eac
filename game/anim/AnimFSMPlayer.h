// AnimFSMPlayer: the hero's machine: idle, go to, free move, melee attack, roll, lever, teleport, injury,
// death. It builds its states when its scene has loaded (Prepare), or else at its first Initialize.
#pragma once

#include <cstdint>

#include "game/anim/AnimFSM.h"

namespace game {

class AnimFSMPlayer : public AnimFSM {
public:
    enum class E_MyAnimState : int32_t {
        E_IDLE = 0,
        E_GOTO = 1,
        E_MOVE = 2,
        E_ATTACK_MELEE = 3,
        E_ROLL = 4,
        E_USE_LEVER = 5,
        E_Teleport = 6,
        E_INJURY = 7,
        E_DEATH = 8,
    };
    static constexpr int kStateCount = 9;

    AnimFSMPlayer(ry::Animation& animEngine, Agent& owner);

    void Prepare() override;
    void Initialize() override;
    void DoAction(const ActionRef& action) override;
    const char* TypeName() const override { return "AnimFSMPlayer"; }

    // The state index an action of `type` switches to, or kNotRouted.
    static int StateIndexFor(ActionFactory::E_Type type);
    // The kind of state at each index.
    static E_AnimStateKind StateKindAt(int index);
};

}  // namespace game
