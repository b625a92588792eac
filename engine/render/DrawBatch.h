// DrawBatch: one draw call of a frame — many instances of one mesh with one material, or the quads
// of one particle system.
#pragma once

#include <cstdint>

namespace ry {

class Mesh;
class Material;

struct DrawBatch {
    enum class Type : uint8_t { Meshes, Particles };

    Type type = Type::Meshes;
    bool transparent = false;
    const Mesh* mesh = nullptr;  // Meshes only
    const Material* material = nullptr;
    uint32_t first = 0;  // first instance (Meshes) or first quad (Particles) in the frame's arrays
    uint32_t count = 0;  // instances or quads
    float depth = 0.0f;  // distance along the view direction (transparent batches go far to near)
};

}  // namespace ry
