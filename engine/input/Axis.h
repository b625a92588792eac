// The two virtual axes of the input layer, each -1 .. 1: Horizontal (+1 right) and Vertical
// (+1 up, away from the player).
#pragma once

namespace ry {

enum class Axis { Horizontal = 0, Vertical = 1 };

inline constexpr int kAxisCount = 2;

}  // namespace ry
