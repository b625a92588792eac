// ParticleSpace: where particles live once emitted. Local particles move with their emitter (a roll
// dust attached to the roller); World particles stay where they were emitted (blood, sparks).
#pragma once

#include "engine/content/Enum.h"

namespace ry {

enum class ParticleSpace { Local, World };

}  // namespace ry

RY_ENUM_NAMES(ry::ParticleSpace, {ry::ParticleSpace::Local, "Local"}, {ry::ParticleSpace::World, "World"});
