#include <gtest/gtest.h>

#include "engine/render/MeshLibrary.h"

using namespace ry;

// The renderer culls back faces with clockwise fronts; a mesh wound the other way would show its
// inside. Every triangle must face away from the centre of these convex shapes.
TEST(RenderMeshes, EveryTriangleFacesOutwards) {
    struct Case {
        const char* name;
        MeshKind kind;
        Vector3 size;
    };
    const Case cases[] = {{"box", MeshKind::Box, {1, 1, 1}},
                          {"sphere", MeshKind::Sphere, {1, 1, 1}},
                          {"cylinder", MeshKind::Cylinder, {1, 1, 1}},
                          {"round capsule", MeshKind::Capsule, {1, 1, 1}},
                          {"tall capsule", MeshKind::Capsule, {0.4f, 1.8f, 0.4f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 scale;
        const Mesh& m = MeshLibrary::ForSize(c.kind, c.size, scale);
        ASSERT_FALSE(m.Indices().empty());
        ASSERT_EQ(0u, m.Indices().size() % 3);
        for (size_t i = 0; i < m.Indices().size(); i += 3) {
            const Vector3 a = m.Vertices()[m.Indices()[i]].position;
            const Vector3 b = m.Vertices()[m.Indices()[i + 1]].position;
            const Vector3 d = m.Vertices()[m.Indices()[i + 2]].position;
            const Vector3 face = glm::cross(b - a, d - a);
            ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << i / 3;
            ASSERT_GT(glm::dot(face, (a + b + d) / 3.0f), 0.0f) << "triangle " << i / 3 << " faces inwards";
        }
    }
}

TEST(RenderMeshes, FlatShapesFaceTheirDocumentedWay) {
    struct Case {
        MeshKind kind;
        Vector3 facing;
    };
    for (const Case& c : {Case{MeshKind::Plane, {0, 1, 0}}, Case{MeshKind::Quad, {0, 0, -1}}}) {
        const Mesh& m = MeshLibrary::Unit(c.kind);
        ASSERT_EQ(6u, m.Indices().size());
        for (size_t i = 0; i < 6; i += 3) {
            const Vector3 a = m.Vertices()[m.Indices()[i]].position;
            const Vector3 b = m.Vertices()[m.Indices()[i + 1]].position;
            const Vector3 d = m.Vertices()[m.Indices()[i + 2]].position;
            EXPECT_GT(glm::dot(glm::cross(b - a, d - a), c.facing), 0.0f);
        }
    }
}

TEST(RenderMeshes, UnitShapesFillAUnitBox) {
    for (MeshKind kind : {MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Capsule}) {
        const Mesh& m = MeshLibrary::Unit(kind);
        Vector3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.Vertices()) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(1.0f, glm::length(v.normal), 1e-4f);
        }
        EXPECT_NEAR(1.0f, hi.y - lo.y, 1e-4f);
        EXPECT_NEAR(1.0f, hi.x - lo.x, 1e-4f);
        EXPECT_NEAR(0.0f, hi.y + lo.y, 1e-4f);  // centred
        EXPECT_EQ(m.Id(), MeshLibrary::ById(m.Id())->Id());
    }
}
