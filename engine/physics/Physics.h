// Physics: the collision module's queries and settings, as the game calls them.
//
// Module: engine/physics — static box, sphere and capsule colliders, trigger volumes, character
// controllers, 32 layers with a collision matrix, raycasts and overlap queries. Built on Bullet's
// collision module only (no rigid-body dynamics); Bullet stays inside engine/physics/*.cpp.
// Everything goes through the runtime's PhysicsWorld subsystem (created on first use).
//
// Layers: an object's layer (0..31) decides which queries see it (a query's layerMask has bit
// `layer` set) and, through the collision matrix, which colliders block controllers and which
// pairs raise trigger contacts. By default every layer collides with every layer.
//
// Queries see solid colliders only unless given TriggerQuery::Collide, and never see a character
// controller whose detectCollisions is off. A ray that starts inside a collider does not hit it.
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerQuery.h"

namespace ry {

class Collider;

class Physics {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kAllLayers = -1;  // every bit of a layer mask

    // Casts a ray from origin along direction (normalised here) up to maxDistance and returns the
    // nearest collider hit whose layer is in layerMask. False, and `hit` untouched, when nothing is
    // hit (also for a zero direction or a non-finite input, which are logged).
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit, TriggerQuery triggers = TriggerQuery::Ignore);
    // Fills `results` (cleared first) with every collider whose shape touches the sphere; returns
    // their number. The pointers are good until the end of the frame.
    static int OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& results,
                             TriggerQuery triggers = TriggerQuery::Ignore);
    // Does any collider touch the sphere?
    static bool CheckSphere(const Vector3& center, float radius, int layerMask,
                            TriggerQuery triggers = TriggerQuery::Ignore);

    // Collision matrix: colliders on layers a and b stop blocking each other and stop raising
    // trigger contacts (ignore = true), or start again.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    // Gravity used by CharacterController::SimpleMove (units per second squared).
    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
};

}  // namespace ry
