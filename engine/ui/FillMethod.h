// FillMethod: how a Filled image shows its fill amount.
#pragma once

#include "engine/content/Enum.h"

namespace ry {

enum class FillMethod {
    Horizontal = 0,  // fillOrigin 0: from the left, 1: from the right
    Vertical = 1,    // fillOrigin 0: from the bottom, 1: from the top
    Radial360 = 2,   // a wedge about the centre; fillOrigin 0: bottom, 1: right, 2: top, 3: left
};

}  // namespace ry

RY_ENUM_NAMES(ry::FillMethod, {ry::FillMethod::Horizontal, "Horizontal"}, {ry::FillMethod::Vertical, "Vertical"},
              {ry::FillMethod::Radial360, "Radial360"});
