/*
 * Checks the geometry that MeshLibrary hands out: winding, extents, normals, texture coordinates
 * and which requests share a mesh. The triangle tests take the indices three at a time, look up
 * the positions and cross two edges; the sign of a dot product then tells which way the triangle
 * faces. No window or Runtime is created, so the meshes are examined purely as vertex and index
 * arrays.
 */
#include <gtest/gtest.h>

#include <cmath>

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
    // The capsule is listed twice because ForSize takes the size as well as the kind, so a
    // stretched capsule is checked beside an even one.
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
            // The order of the edges fixes the sign: with a at the origin, b at +Z and d at +X the
            // result is +Y. Swapping b and d would flip it and turn both facing tests round.
            const Vector3 face = glm::cross(b - a, d - a);
            // This length is twice the triangle's area. A triangle with no area has no facing, so
            // it is reported here under its own message instead of as facing inwards.
            ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << i / 3;
            // The mean of the corners is the triangle's centre. As the shapes are convex and
            // centred on the origin, it also serves as the outward direction.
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
        // The bounds start inside out, so the first vertex replaces both.
        Vector3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.Vertices()) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(1.0f, glm::length(v.normal), 1e-4f);
        }
        EXPECT_NEAR(1.0f, hi.y - lo.y, 1e-4f);
        EXPECT_NEAR(1.0f, hi.x - lo.x, 1e-4f);
        // The sum is zero when the two extremes mirror each other, as 0.5 and -0.5 do.
        EXPECT_NEAR(0.0f, hi.y + lo.y, 1e-4f);  // centred
        EXPECT_EQ(m.Id(), MeshLibrary::ById(m.Id())->Id());
    }
}

TEST(RenderMeshes, AnArcIsARibbonAlongItsSweepFacingUp) {
    Vector3 scale;
    // For an arc the y of the size is the sweep in degrees, 150 here, while x and z are its
    // extents.
    const Mesh& arc = MeshLibrary::ForSize(MeshKind::Arc, {2.4f, 150.0f, 2.4f}, scale);
    EXPECT_EQ(Vector3(2.4f, 1.0f, 2.4f), scale);  // the sweep is the mesh's, not a scale
    // Addresses are compared, so this asks for the very same mesh object and not just an equal
    // one: 150.2 shares the mesh of 150.
    EXPECT_EQ(&arc, &MeshLibrary::ForSize(MeshKind::Arc, {1.0f, 150.2f, 1.0f}, scale));  // one per degree
    EXPECT_NE(&arc, &MeshLibrary::ForSize(MeshKind::Arc, {1.0f, 90.0f, 1.0f}, scale));
    ASSERT_FALSE(arc.Indices().empty());
    for (size_t i = 0; i < arc.Indices().size(); i += 3) {
        const Vector3 a = arc.Vertices()[arc.Indices()[i]].position;
        const Vector3 b = arc.Vertices()[arc.Indices()[i + 1]].position;
        const Vector3 d = arc.Vertices()[arc.Indices()[i + 2]].position;
        ASSERT_GT(glm::dot(glm::cross(b - a, d - a), Vector3(0, 1, 0)), 0.0f) << "triangle " << i / 3;
    }
    const float halfSweep = 75.0f * Math::Deg2Rad;
    for (const MeshVertex& v : arc.Vertices()) {
        const float r = glm::length(v.position);
        EXPECT_NEAR(0.0f, v.position.y, 1e-6f);
        // v: 0 on the outer edge (radius 0.5), 1 on the inner (0.6 of it).
        EXPECT_NEAR(v.uv.y < 0.5f ? 0.5f : 0.3f, r, 1e-5f);
        // u follows the angle from -75 degrees (towards -X) to +75 (towards +X).
        const float angle = std::atan2(v.position.x, v.position.z);
        // atan2(x, z) is zero along +Z and grows towards +X, so u = 0.5 must lie at angle 0, and u
        // = 1 at 75 degrees or about 1.309 radians.
        EXPECT_NEAR(-halfSweep + v.uv.x * 2.0f * halfSweep, angle, 1e-4f);
    }
}
