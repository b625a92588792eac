// InputScript: a list of timed input changes by frame number, the scripted source of the input
// layer. Tests build one in code, the replay driver reads one from a recorded input log
// (InputLog); the input system plays it from frame 1 (the first poll after it was handed over).
//
//   InputScript s;
//   s.KeyDown(5, 'j').KeyUp(8, 'j').SetAxis(10, Axis::Horizontal, 0.5f).Tap(12, Key::Space);
//   rt.GetSubsystem<InputSystem>().PlayScript(std::move(s));
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Axis.h"
#include "engine/input/PointerEvent.h"

namespace ry {

class InputScript {
public:
    enum class Kind : uint8_t {
        Key,        // code, down
        Axis,       // code = axis index, value
        Pointer,    // pointer
        Pause,      // down = paused (application focus)
        Screen,     // width, height in pixels
        FrameTime,  // value = unscaled seconds of this and the following frames
        Clock,      // time = the wall clock's reading from this frame on (a clock jump)
    };
    struct Entry {
        int64_t frame = 1;
        Kind kind = Kind::Key;
        int code = 0;
        bool down = false;
        float value = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        int64_t time = 0;  // Clock: microseconds since 1970-01-01T00:00:00Z
        PointerEvent pointer;
    };

    InputScript& KeyDown(int64_t frame, int code);
    InputScript& KeyUp(int64_t frame, int code);
    // Down and up again before `frame` is polled: held in that frame only.
    InputScript& Tap(int64_t frame, int code);
    InputScript& SetAxis(int64_t frame, Axis axis, float value);
    InputScript& AddPointer(int64_t frame, const PointerEvent& e);
    InputScript& Pause(int64_t frame, bool paused);
    InputScript& Screen(int64_t frame, float width, float height);
    InputScript& FrameTime(int64_t frame, float seconds);
    // The wall clock jumped to `microseconds` (since 1970, UTC) in this frame.
    InputScript& ClockJump(int64_t frame, int64_t microseconds);
    // The recorded run ended after this frame.
    InputScript& EndAfter(int64_t frame);
    InputScript& Meta(std::string key, std::string value);

    // By frame; entries of one frame in the order they were added.
    const std::vector<Entry>& Entries() const { return m_entries; }
    bool Empty() const { return m_entries.empty() && m_endFrame == 0; }
    // The last frame the script speaks of: its end line, else its last entry (0 when empty).
    int64_t LastFrame() const;
    bool HasEnd() const { return m_endFrame > 0; }
    // Unscaled frame time of a frame as recorded; `fallback` when the script has none for it.
    float FrameTimeAt(int64_t frame, float fallback) const;
    const std::vector<std::pair<std::string, std::string>>& MetaData() const { return m_meta; }
    std::string MetaValue(const std::string& key) const;  // "" when absent

private:
    void Add(const Entry& e);

    std::vector<Entry> m_entries;
    std::vector<std::pair<int64_t, float>> m_frameTimes;  // by frame
    std::vector<std::pair<std::string, std::string>> m_meta;
    int64_t m_endFrame = 0;
};

}  // namespace ry
