// One finger on the screen, or the mouse while its left button is down, as the UI toolkit sees it
// for hit-testing. Coordinates are window pixels, origin top left, y down.
#pragma once

#include <cstdint>

#include "engine/input/PointerPhase.h"

namespace ry {

struct Pointer {
    static constexpr int64_t kMouseId = -1;  // the mouse counts as one more finger

    int64_t id = 0;  // stable while the finger stays down
    float x = 0.0f;
    float y = 0.0f;
    PointerPhase phase = PointerPhase::Began;
    bool capturedByControls = false;  // the on-screen touch controls took it; UI should ignore it
};

}  // namespace ry
