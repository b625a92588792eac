// MeshKind: the built-in shapes a MeshRenderer draws. Sizes are the renderer's `size`:
//   Box       edge lengths x, y, z
//   Sphere    diameters x, y, z
//   Capsule   diameter x, total height y (at least the diameter), depth z; along local +Y
//   Cylinder  diameter x, height y, depth z; along local +Y
//   Plane     x by z, facing +Y (ground, decals)
//   Quad      x by y, facing -Z, towards a camera that looks along +Z (trails, signs)
#pragma once

#include "engine/content/Enum.h"

namespace ry {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane, Quad };

}  // namespace ry

RY_ENUM_NAMES(ry::MeshKind, {ry::MeshKind::Box, "Box"}, {ry::MeshKind::Sphere, "Sphere"},
              {ry::MeshKind::Capsule, "Capsule"}, {ry::MeshKind::Cylinder, "Cylinder"}, {ry::MeshKind::Plane, "Plane"},
              {ry::MeshKind::Quad, "Quad"});
