// UiChanges: a count of the changes to what the UI draws that its layout walk cannot see by
// itself: a graphic's colour, sprite, fill or text, an element's anchors, pivot, size or anchored
// position, a canvas's scaling and order, a layout group's settings, a graphic or canvas switched
// on or off. Every setter that changes such a value notes it here (setting the same value again
// notes nothing); the UI system lays out again when the count moved since its last layout. What the
// walk does see (the tree, active flags, local positions and scales, the screen) it compares itself.
//
// One count for the process: a change in one runtime costs another at most one extra layout.
#pragma once

#include <cstdint>

namespace ry {

class UiChanges {
public:
    static void Note() { ++s_count; }
    // Sets `field` to `value`, noting a change when it differs.
    template <class T>
    static void Set(T& field, const T& value) {
        if (field != value) {
            field = value;
            Note();
        }
    }
    static uint64_t Count() { return s_count; }

private:
    static inline uint64_t s_count = 1;
};

}  // namespace ry
