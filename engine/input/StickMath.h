// Shared by the gamepad and the on-screen stick: the radial dead zone, and the direction keys a
// stick presses (the hero walks with W, A, S, D and turns with the axes).
#pragma once

#include <cmath>

#include "engine/input/Key.h"
#include "engine/math/Math.h"

namespace ry::StickMath {

// Below `deadZone` (a fraction of full deflection) the stick reads zero; beyond it the reading is
// rescaled so that it still reaches 1 at full deflection, keeping its direction.
inline Vector2 ApplyRadialDeadZone(Vector2 v, float deadZone) {
    const float m = std::sqrt(v.x * v.x + v.y * v.y);
    if (!(m > deadZone) || m <= 0.0f)
        return {0.0f, 0.0f};
    float scaled = (m - deadZone) / (1.0f - deadZone);
    if (scaled > 1.0f)
        scaled = 1.0f;
    return v * (scaled / m);
}

// Presses the direction keys of the stick's heading in eight sectors of 45 degrees: straight up
// presses W only, up-right W and D. `axes` is x right, y up; zero presses nothing.
inline void AddDirectionKeys(Vector2 axes, KeySet& out) {
    const float m = std::sqrt(axes.x * axes.x + axes.y * axes.y);
    if (m <= 0.0f)
        return;
    constexpr float kSin22_5 = 0.38268343f;
    const float ux = axes.x / m;
    const float uy = axes.y / m;
    if (uy > kSin22_5)
        out.set('w');
    if (uy < -kSin22_5)
        out.set('s');
    if (ux > kSin22_5)
        out.set('d');
    if (ux < -kSin22_5)
        out.set('a');
}

}  // namespace ry::StickMath
