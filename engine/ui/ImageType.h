// ImageType: how an Image draws its sprite into its rectangle.
#pragma once

#include "engine/content/Enum.h"

namespace ry {

enum class ImageType {
    Simple = 0,  // the whole sprite stretched over the rectangle
    Sliced = 1,  // nine-sliced by the sprite's border: corners keep their size, edges and centre stretch
    Filled = 2,  // only the part given by the fill method and fill amount (health bars, timers)
};

}  // namespace ry

RY_ENUM_NAMES(ry::ImageType, {ry::ImageType::Simple, "Simple"}, {ry::ImageType::Sliced, "Sliced"},
              {ry::ImageType::Filled, "Filled"});
