// ColliderBody: the collision library's side of one collider (private to engine/physics): its
// collision object, the shape built from the collider's description, and what was last synced.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>

#include "engine/math/Math.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/MoverRest.h"

namespace ry {

class Collider;
class Transform;

class ColliderBody {
public:
    btCollisionObject object;
    std::unique_ptr<btConvexShape> shape;
    ColliderShape built;  // the description `shape` was built from
    Collider* owner = nullptr;
    Transform* transform = nullptr;
    int32_t slot = -1;                 // index in the world's body table
    int32_t liveIndex = -1;            // index in the world's list of bodies in play, -1 when out
    uint32_t syncedVersion = 0;        // transform world version the pose was taken at
    bool dirty = true;                 // centre or size changed: pose and shape are taken again
    bool isTrigger = false;            // copy of the owner's flag, for the pair filter
    Vector3 center{0.0f, 0.0f, 0.0f};  // world centre of the shape
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Where the body was at the end of the last physics step (moving-through trigger checks).
    Vector3 stepCenter{0.0f, 0.0f, 0.0f};
    Quaternion stepRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasStepPose = false;
    bool movedSinceStep = false;
    // Kept on its transform by the world's watch list: the entry, and the next body on it.
    int32_t watch = -1;
    ColliderBody* nextWatched = nullptr;
    uint64_t changeStamp = 0;         // the world's change count when pose, shape or membership last changed
    std::unique_ptr<MoverRest> rest;  // movers only (controllers), made when first in play

    bool InWorld() const { return liveIndex >= 0; }
    // Half of the shape's smallest extent: a body that moves less than this in one step cannot jump
    // over anything it would otherwise overlap.
    float SmallestHalfExtent() const;
    void Rebuild(const ColliderShape& description);

    static ColliderBody* Of(const btCollisionObject* object) {
        return object ? static_cast<ColliderBody*>(object->getUserPointer()) : nullptr;
    }
};

}  // namespace ry
