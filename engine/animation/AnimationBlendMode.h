// AnimationBlendMode: how a playing state mixes into the pose.
//   Blend     takes its weight's share of the pose (higher layers first, the rest to lower ones)
//   Additive  adds its difference from its own first frame on top of whatever the others give
#pragma once

#include "engine/content/Enum.h"

namespace ry {

enum class AnimationBlendMode { Blend = 0, Additive = 1 };

}  // namespace ry

RY_ENUM_NAMES(ry::AnimationBlendMode, {ry::AnimationBlendMode::Blend, "Blend"},
              {ry::AnimationBlendMode::Additive, "Additive"});
