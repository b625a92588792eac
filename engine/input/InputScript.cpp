/*
 * Builds and queries a timeline of input changes sorted by frame. The builder calls for changes
 * fill one Entry each and pass it to a single sorted insert, so they may come in any frame order
 * while a player walks the list once from front to back. Frame times also go into a second sorted
 * list, where a binary search finds the one in force.
 */
#include "engine/input/InputScript.h"

#include <algorithm>

namespace ry {

void InputScript::Add(const Entry& e) {
    // Keep frame order; a new entry goes after every entry of its frame.
    auto at = std::upper_bound(m_entries.begin(), m_entries.end(), e.frame,
                               [](int64_t frame, const Entry& x) { return frame < x.frame; });
    m_entries.insert(at, e);
}

InputScript& InputScript::KeyDown(int64_t frame, int code) {
    Entry e;
    e.frame = frame;
    e.kind = Kind::Key;
    e.code = code;
    e.down = true;
    Add(e);
    return *this;
}

InputScript& InputScript::KeyUp(int64_t frame, int code) {
    Entry e;
    e.frame = frame;
    e.kind = Kind::Key;
    e.code = code;
    e.down = false;
    Add(e);
    return *this;
}

InputScript& InputScript::Tap(int64_t frame, int code) {
    // Both entries carry the same frame and Add keeps call order within a frame, so the press
    // comes before the release.
    KeyDown(frame, code);
    return KeyUp(frame, code);
}

InputScript& InputScript::SetAxis(int64_t frame, Axis axis, float value) {
    Entry e;
    e.frame = frame;
    e.kind = Kind::Axis;
    e.code = static_cast<int>(axis);
    e.value = value;
    Add(e);
    return *this;
}

InputScript& InputScript::AddPointer(int64_t frame, const PointerEvent& p) {
    Entry e;
    e.frame = frame;
    e.kind = Kind::Pointer;
    e.pointer = p;
    Add(e);
    return *this;
}

InputScript& InputScript::Pause(int64_t frame, bool paused) {
    Entry e;
    e.frame = frame;
    e.kind = Kind::Pause;
    e.down = paused;
    Add(e);
    return *this;
}

InputScript& InputScript::Screen(int64_t frame, float width, float height) {
    Entry e;
    e.frame = frame;
    e.kind = Kind::Screen;
    e.width = width;
    e.height = height;
    Add(e);
    return *this;
}

InputScript& InputScript::FrameTime(int64_t frame, float seconds) {
    Entry e;
    e.frame = frame;
    e.kind = Kind::FrameTime;
    e.value = seconds;
    Add(e);
    // Same order rule as in Add: a second time for the same frame lands behind the first, and
    // FrameTimeAt then returns the second.
    auto at = std::upper_bound(m_frameTimes.begin(), m_frameTimes.end(), frame,
                               [](int64_t f, const std::pair<int64_t, float>& x) { return f < x.first; });
    m_frameTimes.insert(at, {frame, seconds});
    return *this;
}

InputScript& InputScript::ClockJump(int64_t frame, int64_t microseconds) {
    Entry e;
    e.frame = frame;
    e.kind = Kind::Clock;
    e.time = microseconds;
    Add(e);
    return *this;
}

InputScript& InputScript::EndAfter(int64_t frame) {
    m_endFrame = frame;
    return *this;
}

InputScript& InputScript::Meta(std::string key, std::string value) {
    m_meta.emplace_back(std::move(key), std::move(value));
    return *this;
}

int64_t InputScript::LastFrame() const {
    // An explicit end wins even over entries with a later frame.
    if (m_endFrame > 0)
        return m_endFrame;
    return m_entries.empty() ? 0 : m_entries.back().frame;
}

float InputScript::FrameTimeAt(int64_t frame, float fallback) const {
    // Finds the first change after the frame; the one before it is in force. With changes at 3
    // (0.02) and 10 (0.05), frame 9 gives 0.02, while frame 2 has nothing before it and gets the
    // fallback.
    auto after = std::upper_bound(m_frameTimes.begin(), m_frameTimes.end(), frame,
                                  [](int64_t f, const std::pair<int64_t, float>& x) { return f < x.first; });
    if (after == m_frameTimes.begin())
        return fallback;
    return std::prev(after)->second;
}

std::string InputScript::MetaValue(const std::string& key) const {
    // When a key was added twice, the first pair wins.
    for (const auto& [k, v] : m_meta)
        if (k == key)
            return v;
    return {};
}

}  // namespace ry
