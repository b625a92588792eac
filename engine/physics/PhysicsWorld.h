// PhysicsWorld: the runtime's collision world (a Subsystem). It holds a body for every collider that
// is in play, keeps the bodies on their transforms (lazily: each query first brings up to date the
// bodies whose transforms changed since the last one, and only those), answers queries, and after every physics step
// raises OnTriggerEnter for the pairs that began to overlap.
//
//   PhysicsWorld& world = Runtime::Current().GetSubsystem<PhysicsWorld>();
//
// Trigger contacts: a pair counts when at least one of its colliders is a trigger, both are in play,
// they sit on different objects, the collision matrix lets their layers collide, and their shapes
// really touch (not just their bounding boxes). A pair enters once when it starts to overlap and
// again only after it has stopped (or after one of them was switched off and on). A collider that
// went right through a thin volume between two steps enters it too: a controller by its moves, any
// other collider by its transform unless it jumped more than 8 units (that is a placement, not a
// flight). A controller with detectCollisions off still enters trigger volumes.
//
// OnTriggerEnter(other) goes to every enabled component of both objects, the trigger's side first,
// pairs in the order their colliders were made. The callbacks run after the whole step has been
// examined, so they may destroy, deactivate, move or create anything: a pair whose collider was
// switched off or destroyed by an earlier callback is dropped, and colliders made by a callback
// are met at the next step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SubsystemOrder.h"
#include "engine/math/Math.h"
#include "engine/physics/QueryStats.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerQuery.h"

namespace ry {

class Collider;
class PhysicsWorldImpl;

class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Queries (see Physics.h).
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, RaycastHit& hit,
                 TriggerQuery triggers);
    int OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& results,
                      TriggerQuery triggers);
    bool CheckSphere(const Vector3& center, float radius, int layerMask, TriggerQuery triggers);

    // Collision matrix.
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const;
    Vector3 Gravity() const { return m_gravity; }
    void SetGravity(const Vector3& gravity) { m_gravity = gravity; }

    // For the engine's movers (CharacterController). The mover's own shape, placed at `center`, is
    // swept or tested against the colliders that block it: the mover, its object's children, trigger
    // volumes, controllers with detectCollisions off and layers the matrix keeps apart are skipped.
    // Sweep: the nearest hit along `motion` (distance along its direction).
    bool SweepMover(const Collider& mover, const Vector3& center, const Vector3& motion, RaycastHit& hit);
    // Contacts: every blocking collider closer than maxSeparation (RaycastHit: signed separation, and
    // the normal that pushes the mover out). `out` is cleared first. The world remembers the query.
    void MoverContacts(const Collider& mover, const Vector3& center, float maxSeparation, std::vector<RaycastHit>& out);
    // Whether a contact query at `center` would find nothing closer than `clearance` except bodies
    // overlapping deeper than `deepest`, known without asking: the mover rested near there (no
    // further than its last query's maxSeparation less `clearance`), and nothing it could touch
    // there has moved, changed shape, come, or been shown to it since (a character's capsule asks
    // those that have where they are now instead).
    bool MoverStillClear(const Collider& mover, const Vector3& center, float clearance, float deepest);
    // A ray against one collider only (surface normal probes).
    bool RaycastCollider(const Collider& target, const Vector3& origin, const Vector3& direction, float maxDistance,
                         RaycastHit& hit);
    // A move of the mover begins at `center`, none of whose sweeps and looks goes further than
    // `reach` (per axis) beyond the mover's bounds there, and nothing else changes until it ends:
    // the bodies they may meet are gathered once for the whole move. A query that does reach
    // further, or any body brought up to date in between, asks the broadphase as before.
    void BeginMove(const Collider& mover, const Vector3& center, const Vector3& reach);
    void EndMove();
    // The mover's body goes to its new place now (after the mover wrote its transform).
    void MoverPlaced(Collider& mover);
    // The mover moved continuously from `fromCenter` to its body's place: trigger volumes it passed
    // on the way are entered at the next step even if it no longer overlaps them.
    void MoverSwept(Collider& mover, const Vector3& fromCenter);

    // Brings every body whose transform or shape changed up to date (queries do this themselves).
    void Sync();

    // Collider membership (Collider's hooks call these).
    void Attach(Collider& collider);   // into play (enabled on an active object)
    void Detach(Collider& collider);   // out of play; its overlaps end
    void Release(Collider& collider);  // gone for good
    void ShapeChanged(Collider& collider);
    void TriggerFlagChanged(Collider& collider);

    // Numbers for tests and benchmarks.
    int BodyCount() const;     // colliders in play
    int OverlapCount() const;  // trigger pairs overlapping after the last step
    const QueryStats& Stats() const;
    // Blocks the collision library has taken from the system heap since the program started (it
    // keeps the small ones it gives back for reuse: BulletHeap.h).
    static uint64_t LibraryAllocations();

    // Subsystem
    void OnPhysicsStepEnd() override;
    int Order() const override { return SubsystemOrder::Physics; }

private:
    std::unique_ptr<PhysicsWorldImpl> m_impl;
    uint32_t m_ignoredLayers[32] = {};  // bit b of entry a: layers a and b do not collide
    Vector3 m_gravity{0.0f, -9.81f, 0.0f};
    std::vector<RaycastHit> m_scratchContacts;  // OverlapSphere's, kept so queries allocate nothing once warm
};

}  // namespace ry
