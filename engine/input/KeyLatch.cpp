#include "engine/input/KeyLatch.h"

namespace ry {

void KeyLatch::Press(int code) {
    if (!Key::IsValid(code))
        return;
    const auto bit = static_cast<size_t>(code);
    m_held.set(bit);
    m_pressedSinceLatch.set(bit);
}

void KeyLatch::Release(int code) {
    if (!Key::IsValid(code))
        return;
    const auto bit = static_cast<size_t>(code);
    if (m_held.test(bit) && m_pressedSinceLatch.test(bit))
        m_tapped.set(bit);
    m_held.reset(bit);
}

void KeyLatch::Set(int code, bool down) {
    if (down)
        Press(code);
    else
        Release(code);
}

void KeyLatch::ReleaseAll() {
    // Taps already made still count: they happened before the keys were let go.
    m_tapped |= m_held & m_pressedSinceLatch;
    m_held.reset();
}

void KeyLatch::Latch(KeySet& out) {
    const KeySet now = m_held | m_tapped;
    // A key shown held last frame only by a tap, and pressed again already: it shows its release
    // in this frame and the new press in the next, so no press is swallowed.
    const KeySet blocked = now & m_mustRelease;
    out |= now & ~blocked;
    m_mustRelease = (m_tapped & ~m_held) & ~blocked;
    m_tapped &= blocked;
    m_pressedSinceLatch.reset();
}

}  // namespace ry
