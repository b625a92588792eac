// TextAnchor: where a Text puts its lines inside its rectangle.
#pragma once

#include "engine/content/Enum.h"

namespace ry {

// The numbers carry meaning: each is row * 3 + column, and Text::Rebuild splits them again with /
// 3 and % 3. LowerCenter is 7, so row 2 and column 1; reordering would move text.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

}  // namespace ry

// Pairs each constant with its text name, so a new constant needs a pair here.
RY_ENUM_NAMES(ry::TextAnchor, {ry::TextAnchor::UpperLeft, "UpperLeft"}, {ry::TextAnchor::UpperCenter, "UpperCenter"},
              {ry::TextAnchor::UpperRight, "UpperRight"}, {ry::TextAnchor::MiddleLeft, "MiddleLeft"},
              {ry::TextAnchor::MiddleCenter, "MiddleCenter"}, {ry::TextAnchor::MiddleRight, "MiddleRight"},
              {ry::TextAnchor::LowerLeft, "LowerLeft"}, {ry::TextAnchor::LowerCenter, "LowerCenter"},
              {ry::TextAnchor::LowerRight, "LowerRight"});
