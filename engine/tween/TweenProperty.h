// TweenProperty: what a tween writes (tween system internal).
#pragma once

#include <cstdint>

namespace ry {

enum class TweenProperty : uint8_t {
    Position,          // Transform world position
    LocalPosition,     // Transform local position
    AnchoredPosition,  // RectTransform anchored position
    Scale,             // Transform local scale
    Alpha,             // Graphic colour alpha
    Color,             // Graphic colour
    Value,             // a float handed to a setter
    Sequence,          // not a value: a timeline of other tweens and callbacks
};

}  // namespace ry
