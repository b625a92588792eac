// RenderFrame: everything one frame draws, built on the CPU without touching the GPU (so it can be
// checked headless): the camera and light, the batches in drawing order (opaque grouped by
// material and mesh, then transparent far to near), and the instance and particle arrays the
// batches point into. The arrays keep their capacity from frame to frame.
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/DrawInstance.h"
#include "engine/render/ParticleVertex.h"

namespace ry {

struct RenderFrame {
    bool hasCamera = false;
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Matrix4 viewProjection{1.0f};
    Vector3 cameraPosition{0.0f, 0.0f, 0.0f};
    Vector3 cameraForward{0.0f, 0.0f, 1.0f};
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
    Color lightColor = Color::White();          // colour x intensity
    Color ambientColor{0.4f, 0.4f, 0.4f, 1.0f};

    std::vector<DrawBatch> batches;
    std::vector<DrawInstance> instances;
    std::vector<ParticleVertex> particleVertices;  // four per quad

    int renderersConsidered = 0;  // mesh renderers switched on
    int renderersCulled = 0;      // outside the view, or fully faded out

    int DrawCalls() const { return static_cast<int>(batches.size()); }
    void Clear() {
        hasCamera = false;
        batches.clear();
        instances.clear();
        particleVertices.clear();
        renderersConsidered = 0;
        renderersCulled = 0;
    }
};

}  // namespace ry
