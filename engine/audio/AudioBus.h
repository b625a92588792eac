// AudioBus: which volume control a source answers to. Music is never panned; effects of the world
// (steps, hits, spawns) are panned by where they sound relative to the listener unless their source
// says otherwise.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace ry {

enum class AudioBus : int32_t {
    Effects = 0,
    Music = 1,
};
inline constexpr int kAudioBusCount = 2;

}  // namespace ry

RY_ENUM_NAMES(ry::AudioBus, {ry::AudioBus::Effects, "Effects"}, {ry::AudioBus::Music, "Music"});
