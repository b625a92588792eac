// PhysicsWorldImpl: the Bullet collision world behind PhysicsWorld (private to engine/physics).
// Bodies live in a slot table; those in play are also listed densely. Their transforms tell the
// world when they change (TransformObserver), so a query brings up to date only the bodies that
// moved, turned, were scaled or reshaped since the last one; every such change is counted, and each
// body carries the count of its last change, which lets a mover tell whether anything around it is
// different from when it last looked.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TransformObserver.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/QueryFilter.h"
#include "engine/physics/QueryStats.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerPairFilter.h"
#include "engine/physics/WatchedTransform.h"

namespace ry {

class Collider;
class PhysicsWorld;

class PhysicsWorldImpl : private TransformObserver {
public:
    explicit PhysicsWorldImpl(PhysicsWorld& owner);
    ~PhysicsWorldImpl();
    PhysicsWorldImpl(const PhysicsWorldImpl&) = delete;
    PhysicsWorldImpl& operator=(const PhysicsWorldImpl&) = delete;

    void Attach(Collider& c);
    void Detach(Collider& c);
    void Release(Collider& c);
    void MarkDirty(Collider& c);
    void TriggerFlagChanged(Collider& c);

    void Sync();
    void SyncBody(ColliderBody& body);
    ColliderBody* BodyOf(const Collider& c) const;

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, const QueryFilter& filter,
                 RaycastHit& hit);
    bool RaycastBody(ColliderBody& body, const Vector3& origin, const Vector3& direction, float maxDistance,
                     RaycastHit& hit);
    // Contacts of `shape` placed at the pose with what `filter` accepts (null `out`: any at all?).
    bool ShapeContacts(const btCollisionShape& shape, const btTransform& pose, const QueryFilter& filter,
                       float maxSeparation, std::vector<RaycastHit>* out);
    // A mover's contacts at `center` (ShapeContacts), remembered in its body's rest.
    void MoverContacts(ColliderBody& mover, const Vector3& center, const QueryFilter& filter, float maxSeparation,
                       std::vector<RaycastHit>& out);
    bool MoverStillClear(ColliderBody& mover, const Vector3& center, const QueryFilter& filter, float clearance,
                         float deepest);
    bool Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to, const QueryFilter& filter,
               RaycastHit& hit);
    // A character's capsule: its sweeps and contacts are solved in closed form where they can be.
    static bool IsUprightCapsule(const ColliderBody& body);
    // Sweep of a mover's upright capsule from `center` by `motion`: the bodies its way could reach
    // are gathered first, and each is solved in closed form where its shape lines up with the
    // capsule (UprightCapsule), by the library's sweep where it does not.
    bool SweepUpright(ColliderBody& mover, const Vector3& center, const Vector3& motion, const QueryFilter& filter,
                      RaycastHit& hit);

    // A move of `mover` from `center` begins: until it ends, its sweeps and looks within `reach` of
    // where it started take the bodies they may meet from one gathering (see PhysicsWorld).
    void BeginMove(ColliderBody& mover, const Vector3& center, const Vector3& reach, const QueryFilter& filter);
    void EndMove();

    // A mover went from `fromCenter` to where its body is now: trigger volumes on the way count as
    // entered at the next step.
    void SweepThrough(ColliderBody& body, const Vector3& fromCenter, const Quaternion& fromRotation);
    void StepTriggers();
    int BodyCount() const { return static_cast<int>(m_live.size()); }
    int OverlapCount() const { return static_cast<int>(m_overlaps.size()); }

    btSphereShape& QuerySphere() { return m_querySphere; }
    const QueryStats& Stats() const { return m_stats; }

private:
    void WorldPoseChanged(int32_t tag) override;
    void Queue(int32_t watch);
    void Watch(ColliderBody& body);
    void Unwatch(ColliderBody& body);
    // The bodies of the mover's class of query whose bounds meet the box around `center`.
    void GatherCandidates(const btCollisionShape& shape, const btTransform& pose, const QueryFilter& filter,
                          float maxSeparation);
    // MoverContacts of an upright capsule.
    void UprightContacts(ColliderBody& mover, const Vector3& center, const QueryFilter& filter, float maxSeparation,
                         std::vector<RaycastHit>& out);
    // The bodies `filter` accepts whose bounds meet [min, max], into `out`.
    void Gather(const btVector3& min, const btVector3& max, const QueryFilter& filter, std::vector<ColliderBody*>& out);
    bool PairTouching(ColliderBody& a, ColliderBody& b);
    bool PairEligible(const ColliderBody& a, const ColliderBody& b) const;
    void PurgeOverlaps(int32_t slot);
    void Deliver(Collider& self, Collider& other);
    static uint64_t Key(int32_t a, int32_t b);

    PhysicsWorld& m_owner;
    btDefaultCollisionConfiguration m_config;
    btCollisionDispatcher m_dispatcher{&m_config};
    btDbvtBroadphase m_broadphase;
    btCollisionWorld m_world{&m_dispatcher, &m_broadphase, &m_config};
    TriggerPairFilter m_pairFilter;
    btCollisionObject m_queryObject;  // stands in for a query shape in contact tests
    btSphereShape m_querySphere{1.0f};

    std::vector<std::unique_ptr<ColliderBody>> m_bodies;  // by slot
    std::vector<int32_t> m_freeSlots;
    std::vector<std::unique_ptr<ColliderBody>> m_spareBodies;  // let go by their colliders, kept for reuse
    std::vector<ColliderBody*> m_live;                         // bodies in play
    std::vector<WatchedTransform> m_watches;
    std::vector<int32_t> m_freeWatches;
    std::vector<int32_t> m_changedWatches;  // entries the next sync visits, each once
    uint64_t m_changes = 0;                 // changes to what queries see, counted

    // Trigger pairs (slot keys, sorted) overlapping after the last step; this step's pairs; pairs
    // passed through since the last step.
    std::vector<uint64_t> m_overlaps;
    std::vector<uint64_t> m_current;
    std::vector<uint64_t> m_passed;
    // Pairs whose bounding boxes met but whose shapes did not, at the last step (and scratch).
    std::vector<uint64_t> m_apart;
    std::vector<uint64_t> m_apartNext;
    std::vector<ColliderBody*> m_sweepHits;
    std::vector<ColliderBody*> m_candidates;
    std::vector<ColliderBody*> m_sweepCandidates;
    // The move under way (null: none), the box around its whole way, and the bodies it could meet.
    ColliderBody* m_moving = nullptr;
    btVector3 m_moveMin{0.0f, 0.0f, 0.0f};
    btVector3 m_moveMax{0.0f, 0.0f, 0.0f};
    std::vector<ColliderBody*> m_moveBodies;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> m_entered;
    bool m_dispatching = false;
    QueryStats m_stats;
};

}  // namespace ry
