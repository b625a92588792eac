#include "engine/physics/ColliderBody.h"

#include <algorithm>

#include "engine/physics/BulletConvert.h"

namespace ry {

namespace {
constexpr float kMinSize = 1e-4f;    // shapes never collapse to nothing
constexpr float kBoxMargin = 0.04f;  // Bullet's usual convex margin, kept inside the box
}  // namespace

float ColliderBody::SmallestHalfExtent() const {
    switch (built.kind) {
        case ColliderShape::Kind::Box:
            return std::min({built.halfExtents.x, built.halfExtents.y, built.halfExtents.z});
        case ColliderShape::Kind::Sphere:
        case ColliderShape::Kind::Capsule:
            return built.radius;
    }
    return built.radius;
}

void ColliderBody::Rebuild(const ColliderShape& description) {
    built = description;
    switch (description.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 half = glm::max(description.halfExtents, Vector3(kMinSize));
            auto box = std::make_unique<btBoxShape>(bullet::ToBt(half));
            // The margin sits inside the box, so its faces stay where the designer put them; thin
            // boxes get a thinner margin so the core never turns inside out.
            box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
            shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere:
            shape = std::make_unique<btSphereShape>(std::max(description.radius, kMinSize));
            break;
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(description.radius, kMinSize);
            const float h = std::max(2.0f * description.halfHeight, 0.0f);
            if (description.axis == 0)
                shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (description.axis == 2)
                shape = std::make_unique<btCapsuleShapeZ>(r, h);
            else
                shape = std::make_unique<btCapsuleShape>(r, h);
            break;
        }
    }
    object.setCollisionShape(shape.get());
}

}  // namespace ry
