// Mesh: triangles of a built-in shape (see MeshKind), centred on the origin. Front faces wind so
// that cross(b - a, c - a) points out of the surface, which in the engine's left-handed frame is
// clockwise as the camera sees them. Meshes come from MeshLibrary and live for the whole run.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/MeshKind.h"
#include "engine/render/MeshVertex.h"

namespace ry {

class Mesh {
public:
    Mesh(MeshKind kind, uint32_t id) : m_kind(kind), m_id(id) {}

    MeshKind Kind() const { return m_kind; }
    uint32_t Id() const { return m_id; }  // index in the library, also the GPU cache slot
    const std::vector<MeshVertex>& Vertices() const { return m_vertices; }
    const std::vector<uint32_t>& Indices() const { return m_indices; }
    // Radius of the sphere around the origin that holds every vertex (culling).
    float BoundingRadius() const { return m_boundingRadius; }

    // Building (MeshLibrary).
    uint32_t AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);

private:
    MeshKind m_kind = MeshKind::Box;
    uint32_t m_id = 0;
    std::vector<MeshVertex> m_vertices;
    std::vector<uint32_t> m_indices;
    float m_boundingRadius = 0.0f;
};

}  // namespace ry
