// TriggerVrata: the valve, started by key 8 (see TriggerMachine).
#pragma once

#include "engine/core/Ref.h"
#include "game/level/TriggerMachine.h"

namespace game {

class TriggerVrata : public TriggerMachine {
public:
    // May be empty: MachineAnimation then returns null, and OnUpdate skips Play and treats the
    // valve as not playing.
    ry::Ref<ry::Animation> vrataAnim;

    template <class F>
    void Fields(F& f) {
        f("vrataAnim", vrataAnim);
        // Listed here because the base declares leverClip but has no Fields of its own.
        f("leverClip", leverClip);
    }
    const char* TypeName() const override { return "TriggerVrata"; }

protected:
    MachineInfo Info() const override;
    ry::Animation* MachineAnimation() const override { return vrataAnim.Get(); }
};

}  // namespace game
