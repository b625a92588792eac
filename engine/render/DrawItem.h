// DrawItem: one thing to draw while a frame is being sorted into batches (FrameBuilder's scratch).
#pragma once

#include <cstdint>

#include "engine/render/DrawInstance.h"

namespace ry {

class Mesh;
class Material;
class ParticleSystem;

struct DrawItem {
    const Material* material = nullptr;
    const Mesh* mesh = nullptr;                 // null for a particle system
    const ParticleSystem* particles = nullptr;  // set for a particle system
    float depth = 0.0f;                         // of its group, along the view direction
    uint64_t group = 0;                         // a figure's parts sort together
    uint32_t order = 0;                         // registration order, for a stable result
    bool transparent = false;
    DrawInstance instance;
};

}  // namespace ry
