// PhysicsFixture: a tiny collision scene for the physics tests — a runtime, a ground slab on the
// ground layer (10, mask 1024) whose top is y = 0, and helpers for boxes, ramps and characters.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

namespace test {

class PhysicsFixture : public ::testing::Test {
public:
    static constexpr int kGroundLayer = 10;
    static constexpr int kGroundMask = 1 << kGroundLayer;
    static constexpr float kFrame = 1.0f / 60.0f;

    ry::Runtime rt;

    // A box of `size` centred at `center`, turned by Euler degrees.
    ry::BoxCollider* Box(const std::string& name, const ry::Vector3& center, const ry::Vector3& size, int layer = 0,
                         const ry::Vector3& eulerDegrees = ry::Vector3(0.0f)) {
        ry::GameObject* o = rt.CreateGameObject(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(center);
        o->GetTransform().SetEulerAngles(eulerDegrees);
        ry::BoxCollider* box = o->AddComponent<ry::BoxCollider>();
        box->SetSize(size);
        return box;
    }
    ry::BoxCollider* Trigger(const std::string& name, const ry::Vector3& center, const ry::Vector3& size,
                             int layer = 0) {
        ry::BoxCollider* box = Box(name, center, size, layer);
        box->SetIsTrigger(true);
        return box;
    }
    // A ground slab 1 unit thick whose top face is at y = top.
    ry::BoxCollider* Ground(float top = 0.0f, float extent = 200.0f) {
        return Box("Ground", ry::Vector3(0.0f, top - 0.5f, 0.0f), ry::Vector3(extent, 1.0f, extent), kGroundLayer);
    }
    // A character standing with its feet at `feet`: capsule radius 0.5, height 2, centre 1 up.
    ry::CharacterController* Character(const std::string& name, const ry::Vector3& feet, int layer = 0) {
        ry::GameObject* o = rt.CreateGameObject(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(feet);
        ry::CharacterController* cc = o->AddComponent<ry::CharacterController>();
        cc->SetCenter(ry::Vector3(0.0f, 1.0f, 0.0f));
        return cc;
    }
    ry::PhysicsWorld& World() { return rt.GetSubsystem<ry::PhysicsWorld>(); }
    static ry::Vector3 Feet(const ry::CharacterController* cc) { return cc->GetTransform().Position(); }
};

// Distance from a point to an axis-aligned box (0 inside).
inline float PointBoxDistance(const ry::Vector3& p, const ry::Vector3& boxCenter, const ry::Vector3& boxSize) {
    const ry::Vector3 d = glm::max(glm::abs(p - boxCenter) - 0.5f * boxSize, ry::Vector3(0.0f));
    return ry::Math::Magnitude(d);
}

// How far the capsule's surface stays from an axis-aligned box (negative: it is inside).
inline float CapsuleClearance(const ry::CharacterController& cc, const ry::Vector3& boxCenter,
                              const ry::Vector3& boxSize) {
    const ry::Vector3 c = cc.WorldCenter();
    const float half = std::max(0.0f, 0.5f * cc.Height() - cc.Radius());
    float best = 1e9f;
    for (int i = 0; i <= 100; ++i) {
        const ry::Vector3 p = c + ry::Vector3(0.0f, -half + 2.0f * half * static_cast<float>(i) / 100.0f, 0.0f);
        best = std::min(best, PointBoxDistance(p, boxCenter, boxSize));
    }
    return best - cc.Radius();
}

}  // namespace test
