// The buttons of the on-screen touch controls, and the keys they report.
#pragma once

namespace ry {

enum class TouchButton { X = 0, O = 1, Roll = 2 };

inline constexpr int kTouchButtonCount = 3;

}  // namespace ry
