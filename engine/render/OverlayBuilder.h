// OverlayBuilder: turns UI draw lists into vertices and batches for the GPU, in draw order.
// Clip rectangles are applied here on the CPU (the quad and its texture coordinates are cut to
// the rectangle), so clipped quads batch like any other; invisible quads are dropped.
#pragma once

#include <vector>

#include "engine/render/OverlayBatch.h"
#include "engine/render/OverlayVertex.h"

namespace ry {

struct UiDrawList;
struct UiQuad;

class OverlayBuilder {
public:
    void Clear();
    // Appends a list after what was added before (it draws on top of it).
    void Add(const UiDrawList& list);
    void AddQuad(const UiQuad& quad);

    const std::vector<OverlayVertex>& Vertices() const { return m_vertices; }  // four per quad
    const std::vector<OverlayBatch>& Batches() const { return m_batches; }
    int QuadCount() const { return static_cast<int>(m_vertices.size() / 4); }

private:
    std::vector<OverlayVertex> m_vertices;
    std::vector<OverlayBatch> m_batches;
};

}  // namespace ry
