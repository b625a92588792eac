// TriggerLift: the lift, started by key 7 (see TriggerMachine).
#pragma once

#include "engine/core/Ref.h"
#include "game/level/TriggerMachine.h"

namespace game {

// Supplies what TriggerMachine::OnUpdate asks for each frame; the key handling itself stays in the
// base.
class TriggerLift : public TriggerMachine {
public:
    ry::Ref<ry::Animation> liftAnim;

    template <class F>
    void Fields(F& f) {
        f("liftAnim", liftAnim);
        // The lever sound is declared in the base, which has no Fields of its own.
        f("leverClip", leverClip);
    }
    const char* TypeName() const override { return "TriggerLift"; }

protected:
    MachineInfo Info() const override;
    ry::Animation* MachineAnimation() const override { return liftAnim.Get(); }
};

}  // namespace game
