// A change of one pointer, as a source reports it (the mouse, a touch screen, a script, a replay).
#pragma once

#include <cstdint>

#include "engine/input/PointerPhase.h"

namespace ry {

struct PointerEvent {
    int64_t id = 0;
    PointerPhase phase = PointerPhase::Began;  // Began, Moved, Ended or Canceled
    float x = 0.0f;                            // window pixels
    float y = 0.0f;
};

}  // namespace ry
