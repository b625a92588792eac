// PointerTracker: the list of pointers (fingers, the pressed mouse) in the current frame, built
// from pointer events. A pointer that goes down and up between two frames is reported as Began
// in one frame and Ended in the next, so a quick tap still reaches the UI and the touch controls.
#pragma once

#include <vector>

#include "engine/input/Pointer.h"
#include "engine/input/PointerEvent.h"

namespace ry {

class PointerTracker {
public:
    static constexpr int kMaxPointers = 32;  // more at once are ignored

    PointerTracker();

    // Starts a frame: pointers that ended last frame go, deferred ends show, the rest stand still.
    void BeginFrame();
    void Apply(const PointerEvent& e);
    // Every pointer is canceled (focus lost, input source switched).
    void CancelAll();

    std::vector<Pointer>& Pointers() { return m_pointers; }
    const std::vector<Pointer>& Pointers() const { return m_pointers; }
    bool AnyBeganThisFrame() const;

private:
    int FindLive(int64_t id) const;

    std::vector<Pointer> m_pointers;
    std::vector<PointerPhase> m_deferredEnd;  // per pointer: Began when no end is waiting
};

}  // namespace ry
