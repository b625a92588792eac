// PlayerSensorEyes: how far and how wide the hero sees. A data holder on the hero's object; it has
// no per-frame behaviour.
#pragma once

#include "engine/core/Component.h"

namespace game {

class PlayerSensorEyes : public ry::Component {
public:
    float EyeRange = 6.0f;       // scene units
    float FieldOfView = 120.0f;  // degrees

    float sqrEyeRange() const { return EyeRange * EyeRange; }

    template <class F>
    void Fields(F& f) {
        f("EyeRange", EyeRange);
        f("FieldOfView", FieldOfView);
    }

    const char* TypeName() const override { return "PlayerSensorEyes"; }
};

}  // namespace game
