// Where a pointer (a finger, or the mouse while its left button is down) is in its life this frame.
#pragma once

namespace ry {

enum class PointerPhase {
    Began,       // went down this frame
    Moved,       // moved this frame
    Stationary,  // down, did not move this frame
    Ended,       // lifted this frame; gone next frame
    Canceled,    // taken away by the system (window lost focus); gone next frame
};

}  // namespace ry
