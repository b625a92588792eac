// PlayMode: which other states Play and CrossFade stop (or fade out).
#pragma once

namespace ry {

enum class PlayMode { StopSameLayer = 0, StopAll = 1 };

}  // namespace ry
