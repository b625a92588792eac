// Easing: evaluates an easing curve. Progress t (clamped to 0..1) maps to an eased fraction that is
// exactly 0 at t = 0 and 1 at t = 1 and may overshoot in between (Back, Elastic).
#pragma once

#include "engine/tween/Ease.h"

namespace ry {

class Easing {
public:
    static float Evaluate(Ease ease, float t);
};

}  // namespace ry
