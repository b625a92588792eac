// LayoutAxis: the direction a layout group lines its children up in.
#pragma once

#include "engine/content/Enum.h"

namespace ry {

enum class LayoutAxis {
    Horizontal = 0,  // left to right
    Vertical = 1,    // top to bottom
};

}  // namespace ry

RY_ENUM_NAMES(ry::LayoutAxis, {ry::LayoutAxis::Horizontal, "Horizontal"}, {ry::LayoutAxis::Vertical, "Vertical"});
