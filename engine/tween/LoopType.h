// LoopType: how a looping tween starts each new round.
#pragma once

#include "engine/content/Enum.h"

namespace ry {

enum class LoopType {
    Restart = 0,  // jumps back to the start value
    Yoyo = 1,     // runs back and forth
};

}  // namespace ry

RY_ENUM_NAMES(ry::LoopType, {ry::LoopType::Restart, "Restart"}, {ry::LoopType::Yoyo, "Yoyo"});
