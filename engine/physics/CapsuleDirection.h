// CapsuleDirection: the local axis a capsule collider stands along ("X", "Y" or "Z" in content, or 0..2).
#pragma once

#include "engine/content/Enum.h"

namespace ry {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

}  // namespace ry

RY_ENUM_NAMES(ry::CapsuleDirection, {ry::CapsuleDirection::X, "X"}, {ry::CapsuleDirection::Y, "Y"},
              {ry::CapsuleDirection::Z, "Z"});
