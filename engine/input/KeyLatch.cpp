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
    out |= m_held;
    out |= m_tapped;
    m_tapped.reset();
    m_pressedSinceLatch.reset();
}

}  // namespace ry
