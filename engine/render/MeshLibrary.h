// MeshLibrary: the built-in meshes, made once on first use and kept for the run. Box, sphere,
// cylinder, plane and quad meshes have unit size and are scaled by the renderer's size; a capsule's
// round ends must not stretch, so there is one capsule mesh per height-to-diameter ratio (to 1 %),
// and one arc mesh per sweep (to the degree).
#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace ry {

class MeshLibrary {
public:
    // The unit mesh of a kind (for Capsule, a capsule as tall as it is wide: a sphere; for Arc, a
    // sweep of 120 degrees).
    static const Mesh& Unit(MeshKind kind);
    // The mesh for a kind at a size, and the scale to draw it with (so that mesh x scale = size).
    static const Mesh& ForSize(MeshKind kind, const Vector3& size, Vector3& scale);
    static const Mesh* ById(uint32_t id);
    static uint32_t Count();
};

}  // namespace ry
