#include "engine/physics/UprightCapsule.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/ColliderBody.h"

namespace ry {

namespace {

// A start closer than this to touching is left to the library: its sweep stops this close too.
constexpr float kTouching = 1e-3f;
// A capsule whose segment comes this close to the body's core is in too deep for a nearest point
// to say which way is out: the library's penetration solver decides.
constexpr float kDeep = 1e-4f;
// An axis this close to world up counts as upright (the cosine of about 0.08 degrees).
constexpr float kAligned = 1.0f - 1e-6f;
constexpr float kNone = 2.0f;  // no entry (fractions live in [0, 1))

// The entry of the ray o + t d (t in [0, 1)) into the box |x_i| <= h_i, from outside.
float BoxEntry(const Vector3& o, const Vector3& d, const Vector3& h) {
    float near = 0.0f;
    float far = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) {
            if (std::abs(o[i]) > h[i])
                return kNone;
            continue;
        }
        float t0 = (-h[i] - o[i]) / d[i];
        float t1 = (h[i] - o[i]) / d[i];
        if (t0 > t1)
            std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far)
            return kNone;
    }
    return near < 1.0f ? near : kNone;
}

// The entry into the sphere of radius r around c.
float SphereEntry(const Vector3& o, const Vector3& d, const Vector3& c, float r) {
    const Vector3 w = o - c;
    const float a = glm::dot(d, d);
    const float b = glm::dot(w, d);
    const float cc = glm::dot(w, w) - r * r;
    if (cc > 0.0f && b >= 0.0f)
        return kNone;  // outside and not coming closer
    const float disc = b * b - a * cc;
    if (disc < 0.0f || a <= 0.0f)
        return kNone;
    const float t = std::max((-b - std::sqrt(disc)) / a, 0.0f);
    return t < 1.0f ? t : kNone;
}

// The entry into the side of the cylinder of radius r along axis k through `c` (c[k] = 0), for
// |x_k| <= half; its ends are the corner spheres' and the faces' business.
float CylinderEntry(const Vector3& o, const Vector3& d, int k, const Vector3& c, float r, float half) {
    const int i = (k + 1) % 3;
    const int j = (k + 2) % 3;
    const float wi = o[i] - c[i];
    const float wj = o[j] - c[j];
    const float a = d[i] * d[i] + d[j] * d[j];
    if (a <= 1e-12f)
        return kNone;
    const float b = wi * d[i] + wj * d[j];
    const float cc = wi * wi + wj * wj - r * r;
    if (cc > 0.0f && b >= 0.0f)
        return kNone;
    const float disc = b * b - a * cc;
    if (disc < 0.0f)
        return kNone;
    const float t = std::max((-b - std::sqrt(disc)) / a, 0.0f);
    if (t >= 1.0f || std::abs(o[k] + t * d[k]) > half)
        return kNone;
    return t;
}

// The first entry of o + t d into the box |x_i| <= e_i rounded by r: the box grown by r along one
// axis at a time, the cylinders along its edges and the spheres at its corners together make it
// up, so the entry into the whole is the earliest entry into any of them. Axes where the box is
// flat (a capsule's core is a segment) have their edges and corners counted once.
float RoundedBoxEntry(const Vector3& o, const Vector3& d, const Vector3& e, float r) {
    const float outer = BoxEntry(o, d, e + Vector3(r));
    if (outer >= 1.0f)
        return kNone;  // misses even the box around it all
    if (e.x <= 0.0f && e.z <= 0.0f) {
        // A vertical segment (another character, a ball): its cylinder and the spheres at its ends.
        float best = e.y > 0.0f ? CylinderEntry(o, d, 1, Vector3(0.0f), r, e.y) : kNone;
        best = std::min(best, SphereEntry(o, d, Vector3(0.0f, e.y, 0.0f), r));
        if (e.y > 0.0f)
            best = std::min(best, SphereEntry(o, d, Vector3(0.0f, -e.y, 0.0f), r));
        return best;
    }
    // Entering that box through the middle of a face (within the box along the other two axes) is
    // entering the rounded box there: nothing of it lies outside the outer box to be met earlier.
    const Vector3 q = o + d * outer;
    int outside = 0;
    for (int i = 0; i < 3; ++i)
        outside += std::abs(q[i]) > e[i] ? 1 : 0;
    if (outside <= 1)
        return outer;
    float best = kNone;
    for (int a = 0; a < 3; ++a) {
        if (e[(a + 1) % 3] <= 0.0f || e[(a + 2) % 3] <= 0.0f)
            continue;  // a flat slab, inside the cylinders along its flat side
        Vector3 grown = e;
        grown[a] += r;
        best = std::min(best, BoxEntry(o, d, grown));
    }
    for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3;
        const int j = (k + 2) % 3;
        if (e[k] <= 0.0f)
            continue;  // no edges along a flat axis: the corner spheres cover them
        for (float si = -1.0f; si <= 1.0f; si += 2.0f) {
            if (e[i] <= 0.0f && si > 0.0f)
                continue;
            for (float sj = -1.0f; sj <= 1.0f; sj += 2.0f) {
                if (e[j] <= 0.0f && sj > 0.0f)
                    continue;
                Vector3 c(0.0f);
                c[i] = si * e[i];
                c[j] = sj * e[j];
                best = std::min(best, CylinderEntry(o, d, k, c, r, e[k]));
            }
        }
    }
    for (float sx = -1.0f; sx <= 1.0f; sx += 2.0f) {
        if (e.x <= 0.0f && sx > 0.0f)
            continue;
        for (float sy = -1.0f; sy <= 1.0f; sy += 2.0f) {
            if (e.y <= 0.0f && sy > 0.0f)
                continue;
            for (float sz = -1.0f; sz <= 1.0f; sz += 2.0f) {
                if (e.z <= 0.0f && sz > 0.0f)
                    continue;
                best = std::min(best, SphereEntry(o, d, Vector3(sx * e.x, sy * e.y, sz * e.z), r));
            }
        }
    }
    return best;
}

Vector3 Column(const btMatrix3x3& m, int i) {
    return Vector3(m[0][i], m[1][i], m[2][i]);
}

// The body in its own frame: its core as a box, its margin, the capsule's centre there with its
// segment added to the core along the axis that stands along world up.
struct Frame {
    Vector3 core{0.0f};
    Vector3 grown{0.0f};
    float margin = 0.0f;
    float rounding = 0.0f;
    Vector3 origin{0.0f};
    Vector3 axes[3];
    bool aligned = false;  // the frame's axes are the world's
    Vector3 center{0.0f};

    bool Build(const ColliderBody& body, const Vector3& capsuleCenter, float halfHeight, float radius) {
        const btCollisionShape* shape = body.object.getCollisionShape();
        if (!shape)
            return false;
        const btTransform& pose = body.object.getWorldTransform();
        const btMatrix3x3& basis = pose.getBasis();
        int up = -1;
        bool turned = true;  // false: a sphere, whose turn changes nothing
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                const auto& box = static_cast<const btBoxShape&>(*shape);
                const btVector3& half = box.getHalfExtentsWithoutMargin();
                core = Vector3(half.x(), half.y(), half.z());
                margin = box.getMargin();
                for (int k = 0; k < 3; ++k)
                    if (std::abs(basis[1][k]) >= kAligned)
                        up = k;
                break;
            }
            case SPHERE_SHAPE_PROXYTYPE:
                margin = static_cast<const btSphereShape&>(*shape).getRadius();
                up = 1;
                turned = false;
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                // A segment along world up, however it is turned about it or end over end.
                const auto& capsule = static_cast<const btCapsuleShape&>(*shape);
                if (std::abs(basis[1][capsule.getUpAxis()]) < kAligned)
                    return false;
                up = 1;
                turned = false;
                core[1] = capsule.getHalfHeight();
                margin = capsule.getRadius();
                break;
            }
            default:
                return false;
        }
        if (up < 0)
            return false;
        const btVector3& o = pose.getOrigin();
        origin = Vector3(o.x(), o.y(), o.z());
        aligned = !turned;
        for (int i = 0; i < 3; ++i)
            axes[i] =
                turned ? Column(basis, i) : Vector3(i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f);
        center = ToLocal(capsuleCenter - origin);
        grown = core;
        grown[up] += halfHeight;
        rounding = radius + margin;
        return true;
    }

    Vector3 ToLocal(const Vector3& v) const {
        return aligned ? v : Vector3(glm::dot(axes[0], v), glm::dot(axes[1], v), glm::dot(axes[2], v));
    }
    Vector3 ToWorld(const Vector3& v) const { return aligned ? v : axes[0] * v.x + axes[1] * v.y + axes[2] * v.z; }

    // The capsule centred at local `at` (outside the grown core): the normal out of the body and
    // the nearest point of its surface, both in world space; false when the capsule's segment
    // reaches the core.
    bool Nearest(const Vector3& at, float& distance, Vector3& normal, Vector3& point) const {
        // The nearest point of the grown core, split back into the body's core and the capsule's
        // segment; the body's surface lies one margin out from its core.
        const Vector3 onGrown = glm::clamp(at, -grown, grown);
        Vector3 n = at - onGrown;
        distance = glm::length(n);
        if (!(distance > kDeep))
            return false;
        n /= distance;
        const Vector3 onCore = glm::clamp(onGrown, -core, core);
        normal = glm::normalize(ToWorld(n));
        point = origin + ToWorld(onCore + n * margin);
        return true;
    }
};

}  // namespace

UprightCapsule::Result UprightCapsule::Sweep(const ColliderBody& body, const Vector3& motion, float& fraction,
                                             Vector3& normal, Vector3& point) const {
    Frame frame;
    if (!frame.Build(body, center, halfHeight, radius))
        return Result::Unsolved;
    const Vector3& o = frame.center;
    if (glm::length(o - glm::clamp(o, -frame.grown, frame.grown)) <= frame.rounding + kTouching)
        return Result::Unsolved;  // touching already: which way is out is the library's call
    const float t = RoundedBoxEntry(o, frame.ToLocal(motion), frame.grown, frame.rounding);
    if (t >= 1.0f)
        return Result::Miss;
    float distance = 0.0f;
    if (!frame.Nearest(o + frame.ToLocal(motion) * t, distance, normal, point))
        return Result::Unsolved;
    fraction = t;
    return Result::Hit;
}

UprightCapsule::Result UprightCapsule::Touch(const ColliderBody& body, float within, float& separation, Vector3& normal,
                                             Vector3& point) const {
    Frame frame;
    if (!frame.Build(body, center, halfHeight, radius))
        return Result::Unsolved;
    const Vector3& o = frame.center;
    if (glm::length(o - glm::clamp(o, -frame.grown, frame.grown)) - frame.rounding > within)
        return Result::Miss;  // further than asked about
    float distance = 0.0f;
    if (!frame.Nearest(o, distance, normal, point))
        return Result::Unsolved;
    separation = distance - frame.rounding;
    return Result::Hit;
}

}  // namespace ry
