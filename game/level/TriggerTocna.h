// TriggerTocna: the sliding door, started by key 9 (see TriggerMachine).
#pragma once

#include "engine/core/Ref.h"
#include "game/level/TriggerMachine.h"

namespace game {

class TriggerTocna : public TriggerMachine {
public:
    ry::Ref<ry::Animation> tocnaAnim;

    template <class F>
    void Fields(F& f) {
        f("tocnaAnim", tocnaAnim);
        f("leverClip", leverClip);
    }
    const char* TypeName() const override { return "TriggerTocna"; }

protected:
    MachineInfo Info() const override;
    ry::Animation* MachineAnimation() const override { return tocnaAnim.Get(); }
};

}  // namespace game
