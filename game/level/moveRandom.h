// moveRandom: drifts its object about a rectangle of the x-y plane: every invertalTime seconds a
// new target is picked inside [left, right] x [down, up] (z kept), and the object moves towards it
// at moveSpeed. Until the first interval has passed it drifts towards the origin.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

class moveRandom : public ry::Component {
public:
    float left = 0.0f;
    float right = 0.0f;
    float up = 0.0f;
    float down = 0.0f;
    float moveSpeed = 0.0f;     // units per second
    float invertalTime = 0.0f;  // seconds between targets

    template <class F>
    void Fields(F& f) {
        f("left", left);
        f("right", right);
        f("up", up);
        f("down", down);
        f("moveSpeed", moveSpeed);
        f("invertalTime", invertalTime);
    }

    void OnUpdate() override;
    const char* TypeName() const override { return "moveRandom"; }

    const ry::Vector3& TargetPos() const { return targetPos; }

private:
    float startTime = 0.0f;
    ry::Vector3 targetPos{0.0f, 0.0f, 0.0f};
};

}  // namespace game
