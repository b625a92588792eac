// ParticleShape: where new particles start and which way they fly, in the emitter's own axes.
//   Point       at the emitter, in any direction
//   Sphere      inside a ball of shapeRadius, away from its centre
//   Hemisphere  inside the half ball on the emitter's +Z side, away from its centre
//   Cone        on a disc of shapeRadius across +Z, within shapeAngle degrees of +Z
#pragma once

#include "engine/content/Enum.h"

namespace ry {

enum class ParticleShape { Point, Sphere, Hemisphere, Cone };

}  // namespace ry

RY_ENUM_NAMES(ry::ParticleShape, {ry::ParticleShape::Point, "Point"}, {ry::ParticleShape::Sphere, "Sphere"},
              {ry::ParticleShape::Hemisphere, "Hemisphere"}, {ry::ParticleShape::Cone, "Cone"});
