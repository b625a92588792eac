// SliderDirection: which way a slider's fill grows as its value rises.
#pragma once

#include "engine/content/Enum.h"

namespace ry {

enum class SliderDirection {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
};

}  // namespace ry

RY_ENUM_NAMES(ry::SliderDirection, {ry::SliderDirection::LeftToRight, "LeftToRight"},
              {ry::SliderDirection::RightToLeft, "RightToLeft"}, {ry::SliderDirection::BottomToTop, "BottomToTop"},
              {ry::SliderDirection::TopToBottom, "TopToBottom"});
