/*
 * Generates the built-in shapes in code and keeps every finished mesh in one static store. Unit
 * and ForSize look for a cached mesh first; on a miss NewMesh appends an empty one, a builder
 * fills it, and a table or map remembers it for the next call. ForSize also hands back the scale
 * that stretches the mesh to the size asked for. Capsules and arcs are cached by proportion,
 * because scaling alone would spoil their round ends or change their sweep.
 */
#include "engine/render/MeshLibrary.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace ry {
namespace {

constexpr int kSlices = 16;             // around the axis
constexpr int kSphereStacks = 10;       // pole to pole
constexpr int kMaxCapsuleRatio = 1000;  // height up to 10 diameters at 1 % steps
// Length of Library::unit and the bound Unit checks, so it has to grow with MeshKind; a new kind
// also needs a case in Unit's switch.
constexpr int kKindCount = 7;
constexpr float kArcInner = 0.6f;      // inner radius of an arc, a fraction of the outer
constexpr int kArcDegreesPerStep = 6;  // an arc's outline bends every this many degrees
constexpr int kUnitArcDegrees = 120;

// Owns the meshes; the table and the maps hold plain pointers to them. The unique_ptr keeps each
// Mesh at a fixed address while the vector grows, which those pointers and the callers' references
// depend on. Meshes are only appended, since an id is a position in the vector.
struct Library {
    std::vector<std::unique_ptr<Mesh>> meshes;
    const Mesh* unit[kKindCount] = {};
    std::map<int, const Mesh*> capsules;  // by height / diameter in hundredths
    std::map<int, const Mesh*> arcs;      // by sweep in degrees
};

// Adds a triangle wound so that its face normal agrees with its vertex normals (all the shapes here
// are convex or flat, so that is the outside).
void AddOutward(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = m.Vertices();
    const Vector3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    const Vector3 normal = v[a].normal + v[b].normal + v[c].normal;
    // The box's +X face gives a cross product of (1, 0, 0), which agrees with its normal, so the
    // order stays. A negative dot product swaps b and c, so builders may pass corners in either
    // order.
    if (glm::dot(face, normal) >= 0.0f)
        m.AddTriangle(a, b, c);
    else
        m.AddTriangle(a, c, b);
}

// u and v are half edges, so vectors of length 0.5 give a face of edge 1. Each face gets its own
// four vertices, which lets box faces that meet at an edge keep separate normals.
void AddFace(Mesh& m, const Vector3& centre, const Vector3& u, const Vector3& v, const Vector3& n) {
    const uint32_t i0 = m.AddVertex(centre - u - v, n, {0.0f, 1.0f});
    const uint32_t i1 = m.AddVertex(centre + u - v, n, {1.0f, 1.0f});
    const uint32_t i2 = m.AddVertex(centre + u + v, n, {1.0f, 0.0f});
    const uint32_t i3 = m.AddVertex(centre - u + v, n, {0.0f, 0.0f});
    AddOutward(m, i0, i1, i2);
    AddOutward(m, i0, i2, i3);
}

void BuildBox(Mesh& m) {
    const Vector3 x(0.5f, 0.0f, 0.0f), y(0.0f, 0.5f, 0.0f), z(0.0f, 0.0f, 0.5f);
    AddFace(m, x, y, z, {1.0f, 0.0f, 0.0f});
    AddFace(m, -x, z, y, {-1.0f, 0.0f, 0.0f});
    AddFace(m, y, z, x, {0.0f, 1.0f, 0.0f});
    AddFace(m, -y, x, z, {0.0f, -1.0f, 0.0f});
    AddFace(m, z, x, y, {0.0f, 0.0f, 1.0f});
    AddFace(m, -z, y, x, {0.0f, 0.0f, -1.0f});
}

// A sphere of radius `radius` whose upper half is lifted by `halfStraight` and lower half lowered by
// it (a capsule; a sphere when halfStraight is 0).
void BuildRounded(Mesh& m, float radius, float halfStraight) {
    struct Ring {
        float phi;
        float yOffset;
    };
    // Rings run from the top pole to the bottom one. A sphere has 6 + 5 = 11; a capsule has 12,
    // and the strip between its two equators is the straight side.
    std::vector<Ring> rings;
    const int half = kSphereStacks / 2;
    for (int i = 0; i <= half; ++i)
        rings.push_back({Math::Pi * 0.5f * static_cast<float>(i) / half, halfStraight});
    // The equator appears twice only when a straight part lies between the two halves.
    for (int i = halfStraight > 0.0f ? 0 : 1; i <= half; ++i)
        rings.push_back({Math::Pi * 0.5f + Math::Pi * 0.5f * static_cast<float>(i) / half, -halfStraight});
    const float totalHeight = 2.0f * (radius + halfStraight);

    std::vector<uint32_t> ringStart;
    for (size_t r = 0; r < rings.size(); ++r) {
        const float phi = rings[r].phi;
        ringStart.push_back(static_cast<uint32_t>(m.Vertices().size()));
        // The last vertex repeats the first position with u = 1 instead of 0, so the texture does
        // not run backwards across the final slice.
        for (int s = 0; s <= kSlices; ++s) {
            const float theta = 2.0f * Math::Pi * static_cast<float>(s) / kSlices;
            const Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            const Vector3 p = n * radius + Vector3(0.0f, rings[r].yOffset, 0.0f);
            // v follows height, not angle. In a capsule twice as tall as wide totalHeight is 2, so
            // the upper equator at y = 0.5 gets v = 0.25.
            const float v = totalHeight > 0.0f ? 0.5f - p.y / totalHeight : 0.5f;
            m.AddVertex(p, n, {static_cast<float>(s) / kSlices, v});
        }
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const bool topPole = r == 0;
        const bool bottomPole = r + 2 == rings.size();
        for (int s = 0; s < kSlices; ++s) {
            const uint32_t a = ringStart[r] + static_cast<uint32_t>(s);
            const uint32_t b = a + 1;
            const uint32_t c = ringStart[r + 1] + static_cast<uint32_t>(s);
            const uint32_t d = c + 1;
            if (!topPole)
                AddOutward(m, a, b, d);
            if (!bottomPole)
                AddOutward(m, a, d, c);
            if (topPole)
                AddOutward(m, a, d, c);
            if (bottomPole)
                AddOutward(m, a, b, c);
        }
    }
}

void BuildCylinder(Mesh& m) {
    // The side vertices go in first, as top and bottom pairs, so slice s starts at vertex 2 * s.
    // That indexing needs an empty mesh on entry.
    for (int s = 0; s <= kSlices; ++s) {
        const float theta = 2.0f * Math::Pi * static_cast<float>(s) / kSlices;
        const Vector3 n(std::cos(theta), 0.0f, std::sin(theta));
        const float u = static_cast<float>(s) / kSlices;
        m.AddVertex(n * 0.5f + Vector3(0.0f, 0.5f, 0.0f), n, {u, 0.0f});
        m.AddVertex(n * 0.5f - Vector3(0.0f, 0.5f, 0.0f), n, {u, 1.0f});
    }
    for (int s = 0; s < kSlices; ++s) {
        const uint32_t top = static_cast<uint32_t>(2 * s);
        AddOutward(m, top, top + 2, top + 3);
        AddOutward(m, top, top + 3, top + 1);
    }
    // The caps need vertices of their own because their normals point along Y. With theta
    // increasing, the fan's face normal is -Y, so AddOutward keeps the order for the bottom cap
    // and swaps it for the top one.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? 0.5f : -0.5f;
        const Vector3 n(0.0f, cap == 0 ? 1.0f : -1.0f, 0.0f);
        const uint32_t centre = m.AddVertex({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(m.Vertices().size());
        for (int s = 0; s <= kSlices; ++s) {
            const float theta = 2.0f * Math::Pi * static_cast<float>(s) / kSlices;
            const float c = std::cos(theta), sn = std::sin(theta);
            m.AddVertex({c * 0.5f, y, sn * 0.5f}, n, {0.5f + c * 0.5f, 0.5f + sn * 0.5f});
        }
        for (int s = 0; s < kSlices; ++s)
            AddOutward(m, centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1);
    }
}

// A trail's ribbon: pairs of outer and inner points along the sweep; flat, so both sides share the
// +Y normal (trail materials are drawn double-sided).
void BuildArc(Mesh& m, int degrees) {
    // Rounds up: 120 degrees takes 20 steps and 125 takes 21.
    const int steps = std::max(2, (degrees + kArcDegreesPerStep - 1) / kArcDegreesPerStep);
    const float sweep = static_cast<float>(degrees) * Math::Deg2Rad;
    const Vector3 up(0.0f, 1.0f, 0.0f);
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float angle = sweep * (t - 0.5f);
        const Vector3 dir(std::sin(angle), 0.0f, std::cos(angle));
        m.AddVertex(dir * 0.5f, up, {t, 0.0f});
        m.AddVertex(dir * (0.5f * kArcInner), up, {t, 1.0f});
    }
    for (int i = 0; i < steps; ++i) {
        const uint32_t outer = static_cast<uint32_t>(2 * i);
        AddOutward(m, outer, outer + 2, outer + 1);
        AddOutward(m, outer + 1, outer + 2, outer + 3);
    }
}

Library& Lib() {
    static Library lib;
    return lib;
}

Mesh& NewMesh(MeshKind kind) {
    Library& lib = Lib();
    lib.meshes.push_back(std::make_unique<Mesh>(kind, static_cast<uint32_t>(lib.meshes.size())));
    return *lib.meshes.back();
}

// Expects at least 100, since a smaller ratio would make the straight part negative. For 200 the
// straight half is 0.5 * (2 - 1) = 0.5, giving a mesh 2 high and 1 wide.
const Mesh& Capsule(int ratioHundredths) {
    Library& lib = Lib();
    if (auto it = lib.capsules.find(ratioHundredths); it != lib.capsules.end())
        return *it->second;
    Mesh& m = NewMesh(MeshKind::Capsule);
    const float ratio = static_cast<float>(ratioHundredths) / 100.0f;  // height / diameter, >= 1
    BuildRounded(m, 0.5f, 0.5f * (ratio - 1.0f));
    lib.capsules.emplace(ratioHundredths, &m);
    return m;
}

const Mesh& Arc(int degrees) {
    Library& lib = Lib();
    if (auto it = lib.arcs.find(degrees); it != lib.arcs.end())
        return *it->second;
    Mesh& m = NewMesh(MeshKind::Arc);
    BuildArc(m, degrees);
    lib.arcs.emplace(degrees, &m);
    return m;
}

}  // namespace

const Mesh& MeshLibrary::Unit(MeshKind kind) {
    Library& lib = Lib();
    const int k = static_cast<int>(kind);
    if (k < 0 || k >= kKindCount)
        return Unit(MeshKind::Box);
    // Capsules and arcs live in their own maps, shared with ForSize, so their slots in the unit
    // table stay null.
    if (kind == MeshKind::Capsule)
        return Capsule(100);
    if (kind == MeshKind::Arc)
        return Arc(kUnitArcDegrees);
    if (lib.unit[k])
        return *lib.unit[k];
    Mesh& m = NewMesh(kind);
    switch (kind) {
        case MeshKind::Box:
            BuildBox(m);
            break;
        case MeshKind::Sphere:
            BuildRounded(m, 0.5f, 0.0f);
            break;
        case MeshKind::Cylinder:
            BuildCylinder(m);
            break;
        case MeshKind::Plane:
            AddFace(m, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
            break;
        case MeshKind::Quad:
            AddFace(m, {0.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
            break;
        case MeshKind::Capsule:
        case MeshKind::Arc:
            break;
    }
    lib.unit[k] = &m;
    return m;
}

const Mesh& MeshLibrary::ForSize(MeshKind kind, const Vector3& size, Vector3& scale) {
    if (kind == MeshKind::Arc) {
        // For an arc size.y is an angle, not a length: 119.6 picks the 120 degree mesh and 0
        // becomes 1. The flat mesh therefore keeps a y scale of 1.
        const int degrees = std::clamp(static_cast<int>(std::lround(std::fabs(size.y))), 1, 360);
        scale = Vector3(size.x, 1.0f, size.z);
        return Arc(degrees);
    }
    if (kind != MeshKind::Capsule) {
        scale = size;
        return Unit(kind);
    }
    const float diameter = std::fabs(size.x);
    const float height = std::fabs(size.y);
    const float ratio = diameter > 1e-6f ? height / diameter : 1.0f;
    const int hundredths = std::clamp(static_cast<int>(std::lround(ratio * 100.0f)), 100, kMaxCapsuleRatio);
    // Height is already in the mesh, so y is scaled by the diameter to keep the ends round. A size
    // of (0.5, 2, 0.5) picks ratio 400, a mesh 4 high, and 4 * 0.5 gives back 2.
    scale = Vector3(size.x, size.x, size.z);
    return Capsule(hundredths);
}

const Mesh* MeshLibrary::ById(uint32_t id) {
    Library& lib = Lib();
    return id < lib.meshes.size() ? lib.meshes[id].get() : nullptr;
}

uint32_t MeshLibrary::Count() {
    return static_cast<uint32_t>(Lib().meshes.size());
}

}  // namespace ry
