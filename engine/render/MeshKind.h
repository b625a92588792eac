// MeshKind: the built-in shapes a MeshRenderer draws. Sizes are the renderer's `size`:
//   Box       edge lengths x, y, z
//   Sphere    diameters x, y, z
//   Capsule   diameter x, total height y (at least the diameter), depth z; along local +Y
//   Cylinder  diameter x, height y, depth z; along local +Y
//   Plane     x by z, facing +Y (ground, decals)
//   Quad      x by y, facing -Z, towards a camera that looks along +Z (signs)
//   Arc       a ribbon bent round the Y axis (sword trails): a flat ring sector facing +Y, outer
//             diameters x and z, inner edge at 0.6 of the outer radius, swept y degrees (1 to 360)
//             about +Y and centred on +Z. Texture u runs along the sweep (0 where it starts, at
//             -y/2 degrees, towards +X), v across it from the outer edge (0) to the inner (1).
#pragma once

#include "engine/content/Enum.h"

namespace ry {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane, Quad, Arc };

}  // namespace ry

RY_ENUM_NAMES(ry::MeshKind, {ry::MeshKind::Box, "Box"}, {ry::MeshKind::Sphere, "Sphere"},
              {ry::MeshKind::Capsule, "Capsule"}, {ry::MeshKind::Cylinder, "Cylinder"}, {ry::MeshKind::Plane, "Plane"},
              {ry::MeshKind::Quad, "Quad"}, {ry::MeshKind::Arc, "Arc"});
