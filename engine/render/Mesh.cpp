/*
 * Collects a mesh's geometry: AddVertex returns the index that AddTriangle expects and widens the
 * bounding radius whenever a vertex lies further out.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace ry {

uint32_t Mesh::AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
    m_vertices.push_back({position, normal, uv});
    m_boundingRadius = std::max(m_boundingRadius, glm::length(position));
    return static_cast<uint32_t>(m_vertices.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    m_indices.push_back(a);
    m_indices.push_back(b);
    m_indices.push_back(c);
}

}  // namespace ry
