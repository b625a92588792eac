// CanvasScaleMode: how a canvas turns its canvas units into window pixels.
#pragma once

#include "engine/content/Enum.h"

namespace ry {

enum class CanvasScaleMode {
    ConstantPixelSize = 0,    // one canvas unit is `scaleFactor` pixels whatever the window size
    ScaleWithScreenSize = 1,  // the reference resolution is stretched over the window
};

}  // namespace ry

RY_ENUM_NAMES(ry::CanvasScaleMode, {ry::CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
              {ry::CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"});
