// A character's capsule swept against one body in closed form must agree with the collision
// library's own iterative sweep of the same shapes: where it first touches, the normal there, and a
// touching point on the body's surface. Each case sweeps from a ring of starts around the body in
// many directions (a fixed seed), short and long, level, falling and rising.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>
#include <random>
#include <string>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/UprightCapsule.h"

using namespace ry;

namespace {

constexpr float kRadius = 0.4f;
constexpr float kHalfHeight = 0.5f;

// The character's capsule of these tests, standing at `center`.
UprightCapsule Character(const Vector3& center) {
    UprightCapsule capsule;
    capsule.center = center;
    capsule.halfHeight = kHalfHeight;
    capsule.radius = kRadius;
    return capsule;
}

// The library's sweep stops once the shapes are this close, so it may report a touch this much
// (measured across the surface) before the exact one.
constexpr float kLibraryStop = 1e-3f;

struct Target {
    const char* name;
    ColliderShape shape;
    Vector3 center;
    Quaternion rotation;
};

void PrintTo(const Target& target, std::ostream* os) {
    *os << target.name;
}

ColliderShape Box(const Vector3& half) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.halfExtents = half;
    return s;
}

ColliderShape Ball(float radius) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius;
    return s;
}

ColliderShape Capsule(float radius, float halfHeight, int axis) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.halfHeight = halfHeight;
    s.axis = axis;
    return s;
}

Quaternion Turn(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * Math::Deg2Rad, axis);
}

// How far the capsule at `c` is from touching the body (negative: overlapping), from the shapes'
// cores and margins as the library sees them.
float Gap(const ColliderBody& body, const Vector3& c) {
    const btTransform& pose = body.object.getWorldTransform();
    const btVector3 local = pose.invXform(bullet::ToBt(c));
    const btVector3 up = pose.getBasis().transpose() * btVector3(0, 1, 0);
    Vector3 core(0.0f);
    float margin = body.shape->getMargin();
    if (body.built.kind == ColliderShape::Kind::Box) {
        const btVector3& h = static_cast<const btBoxShape&>(*body.shape).getHalfExtentsWithoutMargin();
        core = Vector3(h.x(), h.y(), h.z());
    } else if (body.built.kind == ColliderShape::Kind::Capsule) {
        const auto& cap = static_cast<const btCapsuleShape&>(*body.shape);
        core[cap.getUpAxis()] = cap.getHalfHeight();
        margin = cap.getRadius();
    }
    // The capsule's segment against the core box: the nearest of many points along it is close
    // enough for a tolerance check.
    float best = 1e9f;
    for (int i = 0; i <= 200; ++i) {
        const float s = -kHalfHeight + 2.0f * kHalfHeight * static_cast<float>(i) / 200.0f;
        const Vector3 p = bullet::FromBt(local + up * s);
        best = std::min(best, glm::length(p - glm::clamp(p, -core, core)));
    }
    return best - margin - kRadius;
}

float LowestGapOnTheWay(const ColliderBody& body, const Vector3& from, const Vector3& motion) {
    float lowest = 1e9f;
    for (int i = 0; i <= 400; ++i)
        lowest = std::min(lowest, Gap(body, from + motion * (static_cast<float>(i) / 400.0f)));
    return lowest;
}

class UprightCapsuleAgainst : public ::testing::TestWithParam<Target> {};

TEST_P(UprightCapsuleAgainst, SweepAgreesWithTheLibrarysSweep) {
    const Target& target = GetParam();
    ColliderBody body;
    body.Rebuild(target.shape);
    body.object.setWorldTransform(bullet::Pose(target.center, target.rotation));
    btCapsuleShape capsule(kRadius, 2.0f * kHalfHeight);

    std::mt19937 random(1234);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int hits = 0;
    int solved = 0;
    for (int i = 0; i < 600; ++i) {
        // A start around the body, a way that mostly heads for it.
        Vector3 ring(unit(random), 0.6f * unit(random), unit(random));
        ring = glm::normalize(ring) * (3.0f + 2.0f * unit(random));
        const Vector3 from = target.center + ring;
        Vector3 aim = target.center + Vector3(unit(random), unit(random), unit(random)) * 1.5f - from;
        if (i % 5 == 1)
            aim = Vector3(0.0f, -1.0f, 0.0f);  // straight down
        else if (i % 7 == 0)
            aim.y = 0.0f;  // level
        const float length = i % 3 == 0 ? 0.05f + 0.3f * (unit(random) + 1.0f) : 2.0f + 2.0f * (unit(random) + 1.0f);
        const Vector3 motion = glm::normalize(aim) * length;
        if (Gap(body, from) < 0.01f)
            continue;
        const std::string where = std::string(target.name) + " sweep " + std::to_string(i);

        const UprightCapsule sweep = Character(from);
        float fraction = 1.0f;
        Vector3 normal(0.0f);
        Vector3 point(0.0f);
        const UprightCapsule::Result result = sweep.Sweep(body, motion, fraction, normal, point);
        ASSERT_NE(result, UprightCapsule::Result::Unsolved) << where;
        ++solved;

        const btTransform a = bullet::Pose(from, Math::Identity());
        const btTransform b = bullet::Pose(from + motion, Math::Identity());
        btCollisionWorld::ClosestConvexResultCallback library(a.getOrigin(), b.getOrigin());
        btCollisionWorld::objectQuerySingle(&capsule, a, b, &body.object, body.shape.get(),
                                            body.object.getWorldTransform(), library, 0.0f);

        const bool hit = result == UprightCapsule::Result::Hit;
        if (hit != library.hasHit()) {
            // Only a way that grazes the body may be read either way.
            EXPECT_NEAR(LowestGapOnTheWay(body, from, motion), 0.0f, 3e-3f) << where << (hit ? ": hit" : ": missed");
            continue;
        }
        if (!hit)
            continue;
        ++hits;
        ASSERT_GE(fraction, 0.0f) << where;
        ASSERT_LT(fraction, 1.0f) << where;
        const Vector3 libraryNormal = glm::normalize(bullet::FromBt(library.m_hitNormalWorld));
        const float facing = -glm::dot(libraryNormal, motion / length);
        if (facing > 0.2f) {
            // The library stops a little early, never late.
            const float along = (fraction - library.m_closestHitFraction) * length;
            EXPECT_GE(along, -5e-4f) << where;
            EXPECT_LE(along, (kLibraryStop + 2e-4f) / facing) << where;
            EXPECT_GT(glm::dot(normal, libraryNormal), 0.999f) << where;
        }
        // Exactly touching there, and the point lies on the body's surface where the capsule is.
        const Vector3 at = from + motion * fraction;
        EXPECT_NEAR(Gap(body, at), 0.0f, 2e-4f) << where;
        EXPECT_GT(glm::dot(normal, at - point), 0.0f) << where;
        const Vector3 lower = at - Vector3(0.0f, kHalfHeight, 0.0f);
        const Vector3 axisPoint = lower + Vector3(0.0f, std::clamp(point.y - lower.y, 0.0f, 2.0f * kHalfHeight), 0.0f);
        EXPECT_NEAR(glm::length(point - axisPoint), kRadius, 2e-3f) << where;
    }
    EXPECT_GT(solved, 400) << target.name;
    EXPECT_GT(hits, 100) << target.name << ": the table should mostly hit";
}

// The library's contact test of one pair: every point it reports for the capsule against the body.
struct LibraryContacts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    int count = 0;
    float separation = 0.0f;
    Vector3 normal{0.0f};

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const bool selfIsA = a->getCollisionObject() == self;
        if (count++ == 0 || cp.getDistance() < separation) {
            separation = cp.getDistance();
            normal = bullet::FromBt(selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        }
        return 0.0f;
    }
};

TEST_P(UprightCapsuleAgainst, TouchAgreesWithTheLibrarysContactTest) {
    const Target& target = GetParam();
    ColliderBody body;
    body.Rebuild(target.shape);
    body.object.setWorldTransform(bullet::Pose(target.center, target.rotation));
    btCapsuleShape capsule(kRadius, 2.0f * kHalfHeight);
    btCollisionObject self;
    self.setCollisionShape(&capsule);
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);

    std::mt19937 random(99);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int near = 0;
    int overlapping = 0;
    for (int i = 0; i < 600; ++i) {
        // Around the body, from a little inside it to half a unit clear of it.
        const Vector3 c = target.center + Vector3(unit(random), unit(random), unit(random)) * 2.5f;
        const float gap = Gap(body, c);
        if (gap > 0.5f || gap < -0.3f)
            continue;
        const std::string where = std::string(target.name) + " spot " + std::to_string(i);
        const UprightCapsule touch = Character(c);
        float separation = 0.0f;
        Vector3 normal(0.0f);
        Vector3 point(0.0f);
        const UprightCapsule::Result result = touch.Touch(body, 0.5f, separation, normal, point);
        if (result == UprightCapsule::Result::Unsolved)
            continue;  // in so deep that the library decides
        ASSERT_EQ(result, UprightCapsule::Result::Hit) << where << ": within what was asked about";
        float farther = 0.0f;
        EXPECT_EQ(touch.Touch(body, gap - 0.01f, farther, normal, point), UprightCapsule::Result::Miss) << where;
        ASSERT_EQ(touch.Touch(body, 0.5f, separation, normal, point), UprightCapsule::Result::Hit) << where;
        ++near;
        overlapping += separation < 0.0f ? 1 : 0;
        EXPECT_NEAR(separation, gap, 1e-4f) << where;

        self.setWorldTransform(bullet::Pose(c, Math::Identity()));
        LibraryContacts library;
        library.self = &self;
        library.m_closestDistanceThreshold = 1.0f;
        world.contactPairTest(&self, &body.object, library);
        ASSERT_EQ(library.count, 1) << where;
        EXPECT_NEAR(separation, library.separation, 1e-3f) << where;
        EXPECT_GT(glm::dot(normal, library.normal), 0.999f) << where;

        // The point lies on the body's surface, one separation and one radius from the capsule's
        // segment along the normal.
        const Vector3 lower = c - Vector3(0.0f, kHalfHeight, 0.0f);
        const Vector3 tip = point + normal * (separation + kRadius);
        const Vector3 axisPoint = lower + Vector3(0.0f, std::clamp(tip.y - lower.y, 0.0f, 2.0f * kHalfHeight), 0.0f);
        EXPECT_LT(glm::length(tip - axisPoint), 1e-3f) << where;
    }
    EXPECT_GT(near, 60) << target.name;
    EXPECT_GT(overlapping, 5) << target.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, UprightCapsuleAgainst,
    ::testing::Values(
        Target{"another character", Capsule(0.5f, 0.5f, 1), Vector3(0.0f, 1.0f, 0.0f), Math::Identity()},
        Target{"a short wide character", Capsule(0.9f, 0.1f, 1), Vector3(0.5f, 0.0f, -0.2f), Math::Identity()},
        Target{"a capsule upside down", Capsule(0.3f, 0.8f, 1), Vector3(0.0f, 0.3f, 0.0f), Turn(180.0f, {1, 0, 0})},
        Target{"a capsule along X stood up", Capsule(0.3f, 0.8f, 0), Vector3(0.0f, 0.3f, 0.0f), Turn(90.0f, {0, 0, 1})},
        Target{"a ball", Ball(0.7f), Vector3(0.2f, 0.5f, 0.0f), Turn(37.0f, {1, 2, 3})},
        Target{"a crate", Box({0.5f, 0.5f, 0.5f}), Vector3(0.0f, 0.5f, 0.0f), Math::Identity()},
        Target{"a long wall", Box({3.0f, 1.5f, 0.2f}), Vector3(1.0f, 1.5f, 0.0f), Math::Identity()},
        Target{"a wall turned about the vertical", Box({2.0f, 1.0f, 0.3f}), Vector3(0.0f, 1.0f, 0.0f),
               Turn(30.0f, {0, 1, 0})},
        Target{"a box laid on its side", Box({0.4f, 1.2f, 0.7f}), Vector3(0.0f, 0.5f, 0.0f),
               Turn(20.0f, {0, 1, 0}) * Turn(90.0f, {1, 0, 0})},
        Target{"a thin plank (small margin)", Box({1.5f, 0.02f, 0.6f}), Vector3(0.0f, 0.2f, 0.0f),
               Turn(-65.0f, {0, 1, 0})},
        Target{"a step", Box({1.0f, 0.15f, 1.0f}), Vector3(0.0f, 0.15f, 0.0f), Math::Identity()}),
    [](const ::testing::TestParamInfo<Target>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

// What the closed form does not solve is left to the library: a body tilted off the vertical, and
// a start already touching (where the library's own answer decides which way is out).
TEST(UprightCapsule, LeavesTiltedBodiesAndTouchingStartsToTheLibrary) {
    struct Case {
        const char* name;
        ColliderShape shape;
        Quaternion rotation;
        Vector3 start;
    };
    const Case cases[] = {
        {"a crate tipped over an edge", Box({0.5f, 0.5f, 0.5f}), Turn(45.0f, {1, 0, 0}), Vector3(3.0f, 0.0f, 0.0f)},
        {"a capsule leaning", Capsule(0.3f, 0.8f, 1), Turn(20.0f, {0, 0, 1}), Vector3(3.0f, 0.0f, 0.0f)},
        {"a start within touching distance of a crate", Box({0.5f, 0.5f, 0.5f}), Math::Identity(),
         Vector3(0.5f + kRadius + 5e-4f, 0.0f, 0.0f)},
        {"a start inside a ball", Ball(1.0f), Math::Identity(), Vector3(0.3f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        ColliderBody body;
        body.Rebuild(c.shape);
        body.object.setWorldTransform(bullet::Pose(Vector3(0.0f), c.rotation));
        const UprightCapsule sweep = Character(c.start);
        float fraction = 1.0f;
        Vector3 normal(0.0f);
        Vector3 point(0.0f);
        EXPECT_EQ(sweep.Sweep(body, Vector3(-2.0f, 0.0f, 0.0f), fraction, normal, point),
                  UprightCapsule::Result::Unsolved)
            << c.name;
    }
}

}  // namespace
