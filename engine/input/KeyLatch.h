// KeyLatch: the keys one input source holds, built from its press and release events. Once per
// frame Latch() hands over what the source held in that frame. A key pressed and released between
// two frames still counts as held for one frame, so a quick tap is never lost; its release shows
// in the frame after (and a second tap right behind it in the frame after that).
#pragma once

#include "engine/input/Key.h"

namespace ry {

class KeyLatch {
public:
    void Press(int code);
    void Release(int code);
    void Set(int code, bool down);
    void ReleaseAll();  // focus lost, device gone: nothing may stay stuck down

    // Adds the keys held in the frame being polled to `out` and starts the next frame.
    void Latch(KeySet& out);

    bool IsHeld(int code) const { return Key::IsValid(code) && m_held.test(static_cast<size_t>(code)); }
    const KeySet& Held() const { return m_held; }

private:
    KeySet m_held;
    KeySet m_tapped;  // pressed and released again since the last latch
    KeySet m_pressedSinceLatch;
    KeySet m_mustRelease;  // shown held in the last frame by a tap only: must read up before it reads down
};

}  // namespace ry
