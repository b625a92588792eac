// WrapMode: what a clip does once its time passes the end.
//   Default       take the player's own wrap mode (a clip file that names none)
//   Once          play to the end, hold the last frame for that frame, then stop
//   Loop          start over from the beginning
//   PingPong      play back and forth
//   ClampForever  keep playing the last frame; the state stays playing until stopped
#pragma once

#include "engine/content/Enum.h"

namespace ry {

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 3, ClampForever = 4 };

}  // namespace ry

RY_ENUM_NAMES(ry::WrapMode, {ry::WrapMode::Default, "Default"}, {ry::WrapMode::Once, "Once"},
              {ry::WrapMode::Loop, "Loop"}, {ry::WrapMode::PingPong, "PingPong"},
              {ry::WrapMode::ClampForever, "ClampForever"});
