// FrameBuilder: turns the switched-on renderers and particle systems into a RenderFrame — culls
// what lies outside the view, skips what has faded out completely, groups opaque meshes by
// material and mesh into instanced batches, and orders transparent meshes and particle systems
// far to near (a figure's parts stay together). No GPU work happens here, so frames can be built
// and checked headless; after the first frames it allocates nothing.
#pragma once

#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/RenderFrame.h"

namespace ry {

class RenderRegistry;
class Camera;

class FrameBuilder {
public:
    // Builds the frame as `camera` sees it at `aspect` (no camera: clear colour only).
    void Build(const RenderRegistry& registry, const Camera* camera, float aspect, RenderFrame& out);

private:
    void AddParticleQuads(const DrawItem& item, RenderFrame& out) const;

    std::vector<DrawItem> m_items;
    Vector3 m_cameraRight{1.0f, 0.0f, 0.0f};
    Vector3 m_cameraUp{0.0f, 1.0f, 0.0f};
};

}  // namespace ry
