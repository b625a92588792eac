/*
 * Forwards the game's static physics calls to the PhysicsWorld of the current runtime. Each call
 * looks the world up afresh through one helper, so no pointer is kept from one runtime to the
 * next. Without a runtime the helper logs the query's name, and the call returns a fixed default
 * or does nothing.
 */
#include "engine/physics/Physics.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace ry {

namespace {

PhysicsWorld* CurrentWorld(const char* query) {
    if (!Runtime::HasCurrent()) {
        Log::Error(std::string("PHYSICS: ") + query + " without a running runtime");
        return nullptr;
    }
    return &Runtime::Current().GetSubsystem<PhysicsWorld>();
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit, TriggerQuery triggers) {
    PhysicsWorld* world = CurrentWorld("Raycast");
    return world && world->Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

int Physics::OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& results,
                           TriggerQuery triggers) {
    PhysicsWorld* world = CurrentWorld("OverlapSphere");
    if (!world) {
        // The caller's list may still hold colliders from an earlier call, so it is emptied here
        // too and agrees with the returned 0.
        results.clear();
        return 0;
    }
    return world->OverlapSphere(center, radius, layerMask, results, triggers);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask, TriggerQuery triggers) {
    PhysicsWorld* world = CurrentWorld("CheckSphere");
    return world && world->CheckSphere(center, radius, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* world = CurrentWorld("IgnoreLayerCollision"))
        world->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* world = CurrentWorld("GetIgnoreLayerCollision");
    return world && world->GetIgnoreLayerCollision(a, b);
}

Vector3 Physics::Gravity() {
    PhysicsWorld* world = CurrentWorld("Gravity");
    // The fallback equals a new world's initial gravity, so reading it before the runtime starts
    // gives the value a fresh world would.
    return world ? world->Gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

// Without a runtime the value is dropped, not kept for a later world.
void Physics::SetGravity(const Vector3& gravity) {
    if (PhysicsWorld* world = CurrentWorld("SetGravity"))
        world->SetGravity(gravity);
}

}  // namespace ry
