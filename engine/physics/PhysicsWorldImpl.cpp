#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/AabbCandidateCallback.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactQueryCallback.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayQueryCallback.h"
#include "engine/physics/SweepQueryCallback.h"
#include "engine/physics/UprightCapsule.h"

namespace ry {

namespace {
// A collider moved by its transform further than this between two steps was put somewhere, not
// moved there: nothing on the way counts as passed through. The game's fastest things cover
// 20 units/s over the longest frame the runtime allows (1/3 s).
constexpr float kMaxContinuousTravel = 8.0f;
// Room the query lists start with, so steady play never grows them: bodies near one query, and
// contact points of one query (up to four per body).
constexpr size_t kCandidateRoom = 256;
// Room the trigger pair lists start with: pairs of a trigger volume and a body overlapping at once.
constexpr size_t kPairRoom = 256;
}  // namespace

using bullet::FromBt;
using bullet::Pose;
using bullet::ToBt;

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& owner) : m_owner(owner) {
    assert(BulletHeap::Installed() && "the collision library's heap is in place before any world");
    // The pair cache only ever holds trigger pairs (see TriggerPairFilter), so checking all of them
    // for staleness every step is cheap; Bullet's default of 10 % keeps pairs that ended listed
    // for several steps.
    m_broadphase.m_cupdates = 100;
    m_broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&m_pairFilter);
    m_queryObject.setCollisionShape(&m_querySphere);
    m_candidates.reserve(kCandidateRoom);
    m_sweepHits.reserve(kCandidateRoom);
    m_sweepCandidates.reserve(kCandidateRoom);
    m_moveBodies.reserve(kCandidateRoom);
    // The trigger pair lists trade places every step (swap), so each has the same room.
    for (std::vector<uint64_t>* pairs : {&m_overlaps, &m_current, &m_apart, &m_apartNext})
        pairs->reserve(kPairRoom);
    m_passed.reserve(2 * kPairRoom);  // this step's pairs join the ones passed through
    m_entered.reserve(kPairRoom);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Bodies still here belong to live colliders, so their transforms are alive too.
    for (WatchedTransform& w : m_watches)
        if (w.transform)
            w.transform->SetObserver(nullptr, -1);
    for (ColliderBody* body : m_live) {
        m_world.removeCollisionObject(&body->object);
        body->liveIndex = -1;
    }
    m_live.clear();
    for (auto& body : m_bodies) {
        if (!body || !body->owner)
            continue;
        body->owner->m_world = nullptr;
        body->owner->m_slot = -1;
        body->owner->m_inWorld = false;
    }
    m_bodies.clear();
}

// ---- membership -----------------------------------------------------------------------------

ColliderBody* PhysicsWorldImpl::BodyOf(const Collider& c) const {
    if (c.m_slot < 0 || c.m_slot >= static_cast<int32_t>(m_bodies.size()))
        return nullptr;
    ColliderBody* body = m_bodies[static_cast<size_t>(c.m_slot)].get();
    return body && body->owner == &c ? body : nullptr;
}

void PhysicsWorldImpl::Attach(Collider& c) {
    ColliderBody* body = BodyOf(c);
    if (!body) {
        int32_t slot;
        if (!m_freeSlots.empty()) {
            slot = m_freeSlots.back();
            m_freeSlots.pop_back();
        } else {
            slot = static_cast<int32_t>(m_bodies.size());
            m_bodies.emplace_back();
            // Every body can be let go at once (a scene unloaded): room for all of them in the
            // free lists, taken while bodies come into play.
            m_freeSlots.reserve(m_bodies.capacity());
            m_spareBodies.reserve(m_bodies.capacity());
        }
        // A body let go by an earlier collider is taken again, shape and mover record included:
        // switching colliders on and off, and loading a scene after another, makes no new bodies.
        std::unique_ptr<ColliderBody>& entry = m_bodies[static_cast<size_t>(slot)];
        if (!m_spareBodies.empty()) {
            entry = std::move(m_spareBodies.back());
            m_spareBodies.pop_back();
        } else {
            entry = std::make_unique<ColliderBody>();
        }
        body = entry.get();
        body->slot = slot;
        body->owner = &c;
        body->transform = &c.GetTransform();
        body->object.setUserPointer(body);
        body->object.setUserIndex(slot);
        c.m_slot = slot;
        c.m_world = &m_owner;
    }
    if (body->InWorld())
        return;
    body->isTrigger = c.IsTrigger();
    body->dirty = true;
    if (c.IsController() && !body->rest)
        body->rest = std::make_unique<MoverRest>();
    SyncBody(*body);
    m_world.addCollisionObject(&body->object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    body->liveIndex = static_cast<int32_t>(m_live.size());
    m_live.push_back(body);
    Watch(*body);
    body->hasStepPose = false;
    body->movedSinceStep = false;
    c.m_inWorld = true;
}

void PhysicsWorldImpl::Detach(Collider& c) {
    c.m_inWorld = false;
    ColliderBody* body = BodyOf(c);
    if (!body || !body->InWorld())
        return;
    m_world.removeCollisionObject(&body->object);
    ColliderBody* last = m_live.back();
    m_live[static_cast<size_t>(body->liveIndex)] = last;
    last->liveIndex = body->liveIndex;
    m_live.pop_back();
    body->liveIndex = -1;
    Unwatch(*body);
    if (body->rest)
        body->rest->queried = false;
    ++m_changes;
    PurgeOverlaps(body->slot);
}

void PhysicsWorldImpl::Release(Collider& c) {
    Detach(c);
    if (ColliderBody* body = BodyOf(c)) {
        // Kept for the next collider that comes into play. Out of play it is no longer listed or
        // watched (Detach); what is left of its last owner is cleared here. The built shape stays:
        // a collider of the same size takes it as it is.
        body->owner = nullptr;
        body->transform = nullptr;
        body->slot = -1;
        body->object.setUserIndex(-1);
        body->syncedVersion = 0;
        body->dirty = true;
        body->isTrigger = false;
        body->hasStepPose = false;
        body->movedSinceStep = false;
        body->changeStamp = 0;
        if (body->rest)
            body->rest->queried = false;
        m_freeSlots.push_back(c.m_slot);
        m_spareBodies.push_back(std::move(m_bodies[static_cast<size_t>(c.m_slot)]));
    }
    c.m_slot = -1;
    c.m_world = nullptr;
}

void PhysicsWorldImpl::MarkDirty(Collider& c) {
    ColliderBody* body = BodyOf(c);
    if (!body)
        return;
    body->dirty = true;
    if (body->InWorld())
        Queue(body->watch);
}

void PhysicsWorldImpl::TriggerFlagChanged(Collider& c) {
    ColliderBody* body = BodyOf(c);
    if (!body)
        return;
    body->isTrigger = c.IsTrigger();
    ++m_changes;
    if (!body->InWorld())
        return;
    // The pair cache chose this body's pairs by the old flag: put the body in again so they are
    // chosen afresh. Its overlaps stay; the next step decides which of them still count.
    m_world.removeCollisionObject(&body->object);
    m_world.addCollisionObject(&body->object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorldImpl::PurgeOverlaps(int32_t slot) {
    const uint64_t s = static_cast<uint32_t>(slot);
    const auto involves = [s](uint64_t k) { return (k >> 32) == s || (k & 0xFFFFFFFFull) == s; };
    m_overlaps.erase(std::remove_if(m_overlaps.begin(), m_overlaps.end(), involves), m_overlaps.end());
    m_apart.erase(std::remove_if(m_apart.begin(), m_apart.end(), involves), m_apart.end());
    m_passed.erase(std::remove_if(m_passed.begin(), m_passed.end(), involves), m_passed.end());
}

uint64_t PhysicsWorldImpl::Key(int32_t a, int32_t b) {
    const uint64_t lo = static_cast<uint32_t>(std::min(a, b));
    const uint64_t hi = static_cast<uint32_t>(std::max(a, b));
    return (lo << 32) | hi;
}

// ---- keeping bodies on their transforms -----------------------------------------------------

void PhysicsWorldImpl::Watch(ColliderBody& body) {
    Transform& t = *body.transform;
    int32_t watch = t.Observer() == this ? t.ObserverTag() : -1;
    if (watch < 0) {
        assert(!t.Observer() && "a transform has one observer");
        if (!m_freeWatches.empty()) {
            watch = m_freeWatches.back();
            m_freeWatches.pop_back();
        } else {
            watch = static_cast<int32_t>(m_watches.size());
            m_watches.emplace_back();
            // Every entry can be listed as changed at once, or be free at once: room for all of
            // them, taken while bodies come into play rather than during a sync or a switch-off.
            m_changedWatches.reserve(m_watches.capacity());
            m_freeWatches.reserve(m_watches.capacity());
        }
        m_watches[static_cast<size_t>(watch)].transform = &t;
        t.SetObserver(this, watch);
    }
    WatchedTransform& w = m_watches[static_cast<size_t>(watch)];
    body.watch = watch;
    body.nextWatched = w.bodies;
    w.bodies = &body;
}

void PhysicsWorldImpl::Unwatch(ColliderBody& body) {
    if (body.watch < 0)
        return;
    WatchedTransform& w = m_watches[static_cast<size_t>(body.watch)];
    for (ColliderBody** link = &w.bodies; *link; link = &(*link)->nextWatched) {
        if (*link == &body) {
            *link = body.nextWatched;
            break;
        }
    }
    if (!w.bodies) {
        // A queued entry stays queued (and listed) while free; a sync visits it and finds nothing.
        w.transform->SetObserver(nullptr, -1);
        w.transform = nullptr;
        m_freeWatches.push_back(body.watch);
    }
    body.watch = -1;
    body.nextWatched = nullptr;
}

void PhysicsWorldImpl::Queue(int32_t watch) {
    if (watch < 0)
        return;
    WatchedTransform& w = m_watches[static_cast<size_t>(watch)];
    if (w.queued)
        return;
    w.queued = true;
    m_changedWatches.push_back(watch);
}

void PhysicsWorldImpl::WorldPoseChanged(int32_t tag) {
    Queue(tag);
}

void PhysicsWorldImpl::SyncBody(ColliderBody& body) {
    const Transform& t = *body.transform;
    const uint32_t version = t.WorldVersion();
    ++m_stats.bodiesChecked;
    if (!body.dirty && version == body.syncedVersion && body.shape)
        return;
    ++m_stats.bodiesSynced;
    m_moving = nullptr;  // the move's gathered bodies no longer stand for the world
    body.changeStamp = ++m_changes;
    body.syncedVersion = version;
    const Collider& c = *body.owner;
    const ColliderShape description = c.DescribeShape(glm::abs(t.LossyScale()));
    if (!body.shape || !(description == body.built))
        body.Rebuild(description);
    body.dirty = false;
    body.center = t.TransformPoint(c.Center());
    body.rotation = description.upright ? Math::Identity() : t.Rotation();
    body.object.setWorldTransform(Pose(body.center, body.rotation));
    if (body.InWorld())
        m_world.updateSingleAabb(&body.object);
    body.movedSinceStep = true;
}

void PhysicsWorldImpl::Sync() {
    // Only what told us it changed. Syncing reads transforms and never changes one, so the list
    // stays as it is while it is walked.
    for (const int32_t watch : m_changedWatches) {
        WatchedTransform& w = m_watches[static_cast<size_t>(watch)];
        w.queued = false;
        for (ColliderBody* body = w.bodies; body; body = body->nextWatched)
            SyncBody(*body);
    }
    m_changedWatches.clear();
}

// ---- queries --------------------------------------------------------------------------------

bool PhysicsWorldImpl::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                               const QueryFilter& filter, RaycastHit& hit) {
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction * maxDistance);
    RayQueryCallback callback(from, to, filter);
    ++m_stats.rays;
    m_world.rayTest(from, to, callback);
    if (!callback.hasHit())
        return false;
    const ColliderBody* body = ColliderBody::Of(callback.m_collisionObject);
    if (!body || !body->owner)
        return false;
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = Math::Normalized(FromBt(callback.m_hitNormalWorld));
    hit.distance = callback.m_closestHitFraction * maxDistance;
    hit.collider = body->owner;
    return true;
}

bool PhysicsWorldImpl::RaycastBody(ColliderBody& body, const Vector3& origin, const Vector3& direction,
                                   float maxDistance, RaycastHit& hit) {
    if (!body.shape)
        return false;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction * maxDistance);
    QueryFilter filter;
    filter.only = body.owner;
    RayQueryCallback callback(from, to, filter);
    ++m_stats.rays;
    btTransform fromPose;
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    btTransform toPose;
    toPose.setIdentity();
    toPose.setOrigin(to);
    btCollisionWorld::rayTestSingle(fromPose, toPose, &body.object, body.shape.get(), body.object.getWorldTransform(),
                                    callback);
    if (!callback.hasHit())
        return false;
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = Math::Normalized(FromBt(callback.m_hitNormalWorld));
    hit.distance = callback.m_closestHitFraction * maxDistance;
    hit.collider = body.owner;
    return true;
}

bool PhysicsWorldImpl::ShapeContacts(const btCollisionShape& shape, const btTransform& pose, const QueryFilter& filter,
                                     float maxSeparation, std::vector<RaycastHit>* out) {
    ++m_stats.contactQueries;
    m_queryObject.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    m_queryObject.setWorldTransform(pose);
    GatherCandidates(shape, pose, filter, maxSeparation);
    ContactQueryCallback contacts(&m_queryObject, nullptr, maxSeparation, out);
    for (ColliderBody* body : m_candidates)
        m_world.contactPairTest(&m_queryObject, &body->object, contacts);
    m_queryObject.setCollisionShape(&m_querySphere);
    return contacts.Touched();
}

bool PhysicsWorldImpl::IsUprightCapsule(const ColliderBody& body) {
    return body.built.upright && body.shape && body.shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
           static_cast<const btCapsuleShape&>(*body.shape).getUpAxis() == 1;
}

void PhysicsWorldImpl::UprightContacts(ColliderBody& mover, const Vector3& center, const QueryFilter& filter,
                                       float maxSeparation, std::vector<RaycastHit>& out) {
    // As ShapeContacts, one point per body: the nearest, in closed form where the body lines up
    // with the capsule (UprightCapsule), by the library's contact test where it does not.
    ++m_stats.contactQueries;
    const auto& shape = static_cast<const btCapsuleShape&>(*mover.shape);
    const btTransform pose = Pose(center, Math::Identity());
    GatherCandidates(shape, pose, filter, maxSeparation);
    UprightCapsule capsule;
    capsule.center = center;
    capsule.halfHeight = shape.getHalfHeight();
    capsule.radius = shape.getRadius();
    bool queryPlaced = false;
    for (ColliderBody* body : m_candidates) {
        RaycastHit hit;
        const UprightCapsule::Result touch = capsule.Touch(*body, maxSeparation, hit.distance, hit.normal, hit.point);
        if (touch == UprightCapsule::Result::Miss)
            continue;
        if (touch == UprightCapsule::Result::Hit) {
            if (hit.distance > maxSeparation || !body->owner)
                continue;
            hit.collider = body->owner;
            out.push_back(hit);
            continue;
        }
        if (!queryPlaced) {
            m_queryObject.setCollisionShape(const_cast<btCapsuleShape*>(&shape));
            m_queryObject.setWorldTransform(pose);
            queryPlaced = true;
        }
        ContactQueryCallback contacts(&m_queryObject, nullptr, maxSeparation, &out);
        m_world.contactPairTest(&m_queryObject, &body->object, contacts);
    }
    if (queryPlaced)
        m_queryObject.setCollisionShape(&m_querySphere);
}

void PhysicsWorldImpl::GatherCandidates(const btCollisionShape& shape, const btTransform& pose,
                                        const QueryFilter& filter, float maxSeparation) {
    btVector3 aabbMin;
    btVector3 aabbMax;
    shape.getAabb(pose, aabbMin, aabbMax);
    const btVector3 grow(maxSeparation, maxSeparation, maxSeparation);
    Gather(aabbMin - grow, aabbMax + grow, filter, m_candidates);
}

void PhysicsWorldImpl::Gather(const btVector3& min, const btVector3& max, const QueryFilter& filter,
                              std::vector<ColliderBody*>& out) {
    out.clear();
    const bool withinMove = m_moving && filter.mode == QueryFilter::Mode::Mover && filter.self == m_moving->owner &&
                            m_moveMin.x() <= min.x() && m_moveMin.y() <= min.y() && m_moveMin.z() <= min.z() &&
                            max.x() <= m_moveMax.x() && max.y() <= m_moveMax.y() && max.z() <= m_moveMax.z();
    if (!withinMove) {
        ++m_stats.broadphaseWalks;
        AabbCandidateCallback gather(filter, out);
        m_broadphase.aabbTest(min, max, gather);
        return;
    }
    // The broadphase's own test, against the same (slightly grown) leaf bounds, in the order it
    // walks them: the same bodies in the same order as asking it.
    const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    for (ColliderBody* body : m_moveBodies) {
        const auto* proxy = static_cast<const btDbvtProxy*>(body->object.getBroadphaseHandle());
        if (proxy && proxy->leaf && Intersect(proxy->leaf->volume, box))
            out.push_back(body);
    }
}

// ---- a move ---------------------------------------------------------------------------------
// Nothing but the mover changes while its move runs, and the mover's own body is not among what it
// can meet: the bodies it could meet anywhere on its way are gathered once, with its filter, and
// every sweep and look of the move whose box lies within the move's takes its own from them.

void PhysicsWorldImpl::BeginMove(ColliderBody& mover, const Vector3& center, const Vector3& reach,
                                 const QueryFilter& filter) {
    m_moving = nullptr;
    btVector3 min, max;
    mover.shape->getAabb(Pose(center, mover.built.upright ? Math::Identity() : mover.rotation), min, max);
    m_moveMin = min - ToBt(reach);
    m_moveMax = max + ToBt(reach);
    m_moveBodies.clear();
    ++m_stats.broadphaseWalks;
    AabbCandidateCallback gather(filter, m_moveBodies);
    m_broadphase.aabbTest(m_moveMin, m_moveMax, gather);
    m_moving = &mover;
}

void PhysicsWorldImpl::EndMove() {
    m_moving = nullptr;
}

// ---- a mover at rest ------------------------------------------------------------------------
// A move ends by asking for the mover's contacts where it stops and pushing it out of anything too
// close; the next move starts by asking the same where it starts, which is where the last one ended
// or close by. The last answer (separations and normals, and which bodies it looked at) bounds the
// new one for every body that has not changed since (moved, reshaped, come, or been shown to the
// mover by the layers and flags the filter reads):
//   - a body found at separation s with normal n is, after the mover moved by d, at least s + n.d
//     away: the plane between them that n describes keeps it on its side;
//   - a body found overlapping deeper than the push limit stays deeper than the limit less |d|;
//   - a body not found was further than the query looked, so it is now at least that less |d|.
// When every body near the mover now is bounded clear that way, there is nothing to push out of; any
// body near it that it did not look at then, or that changed since, and the question is asked again,
// unless the mover is a character's capsule: then that body alone is asked where it is now (in
// closed form), which in a crowd of characters moving every frame spares most of the looks.

void PhysicsWorldImpl::MoverContacts(ColliderBody& mover, const Vector3& center, const QueryFilter& filter,
                                     float maxSeparation, std::vector<RaycastHit>& out) {
    const Quaternion rotation = mover.built.upright ? Math::Identity() : mover.rotation;
    const btTransform pose = Pose(center, rotation);
    if (IsUprightCapsule(mover))
        UprightContacts(mover, center, filter, maxSeparation, out);
    else
        ShapeContacts(*mover.shape, pose, filter, maxSeparation, &out);
    if (!mover.rest)
        return;
    MoverRest& rest = *mover.rest;
    rest.queried = mover.built.upright && m_candidates.size() <= static_cast<size_t>(MoverRest::kMaxCandidates) &&
                   out.size() <= static_cast<size_t>(MoverRest::kMaxPoints);
    if (!rest.queried)
        return;
    rest.center = center;
    rest.shape = mover.built;
    rest.maxSeparation = maxSeparation;
    rest.queriedAt = m_changes;
    rest.candidateCount = static_cast<int>(m_candidates.size());
    for (int i = 0; i < rest.candidateCount; ++i)
        rest.candidates[i] = m_candidates[static_cast<size_t>(i)]->slot;
    int32_t* const first = rest.candidates;
    int32_t* const last = rest.candidates + rest.candidateCount;
    std::sort(first, last);
    rest.pointCount = 0;
    for (const RaycastHit& hit : out) {
        const Collider* other = hit.collider.Get();
        int32_t* const found = other ? std::lower_bound(first, last, other->m_slot) : last;
        if (found == last || *found != other->m_slot) {
            rest.queried = false;  // a contact with a body it did not gather: cannot reason about it
            return;
        }
        const int i = rest.pointCount++;
        rest.pointCandidate[i] = static_cast<int8_t>(found - first);
        rest.pointSeparation[i] = hit.distance;
        rest.pointNormal[i] = hit.normal;
    }
}

bool PhysicsWorldImpl::MoverStillClear(ColliderBody& mover, const Vector3& center, const QueryFilter& filter,
                                       float clearance, float deepest) {
    if (!mover.rest)
        return false;
    const MoverRest& rest = *mover.rest;
    if (!rest.queried || !mover.built.upright || !(mover.built == rest.shape))
        return false;
    const Vector3 d = center - rest.center;
    const float moved = Math::Magnitude(d);
    if (!(rest.maxSeparation - moved >= clearance))
        return false;  // moved too far: what it did not look at may be close now (also NaN)
    GatherCandidates(*mover.shape, Pose(center, Math::Identity()), filter, clearance);
    const int32_t* const first = rest.candidates;
    const int32_t* const last = rest.candidates + rest.candidateCount;
    // A character's capsule asks the bodies that changed since, or that it did not look at then,
    // where they are now, one by one in closed form (other characters in a crowd move every frame).
    const bool upright = IsUprightCapsule(mover);
    UprightCapsule capsule;
    if (upright) {
        const auto& shape = static_cast<const btCapsuleShape&>(*mover.shape);
        capsule.center = center;
        capsule.halfHeight = shape.getHalfHeight();
        capsule.radius = shape.getRadius();
    }
    for (const ColliderBody* body : m_candidates) {
        const int32_t* const found = std::lower_bound(first, last, body->slot);
        if (found == last || *found != body->slot || body->changeStamp > rest.queriedAt) {
            if (!upright)
                return false;
            float separation = 0.0f;
            Vector3 normal(0.0f);
            Vector3 point(0.0f);
            const UprightCapsule::Result now = capsule.Touch(*body, clearance, separation, normal, point);
            if (now == UprightCapsule::Result::Unsolved ||
                (now == UprightCapsule::Result::Hit && separation < clearance && separation >= -deepest))
                return false;
            continue;
        }
        const int8_t index = static_cast<int8_t>(found - first);
        for (int i = 0; i < rest.pointCount; ++i) {
            if (rest.pointCandidate[i] != index)
                continue;
            const float separation = rest.pointSeparation[i];
            if (separation < 0.0f ? separation + moved >= -deepest
                                  : separation + Math::Dot(rest.pointNormal[i], d) < clearance)
                return false;
        }
    }
    return true;
}

bool PhysicsWorldImpl::Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                             const QueryFilter& filter, RaycastHit& hit) {
    const btVector3 travel = to.getOrigin() - from.getOrigin();
    const float length = travel.length();
    if (length <= 0.0f)
        return false;
    SweepQueryCallback callback(from.getOrigin(), to.getOrigin(), filter);
    ++m_stats.moverSweeps;
    m_world.convexSweepTest(&shape, from, to, callback, 0.0f);
    if (!callback.hasHit())
        return false;
    const ColliderBody* body = ColliderBody::Of(callback.m_hitCollisionObject);
    if (!body || !body->owner)
        return false;
    Vector3 normal = Math::Normalized(FromBt(callback.m_hitNormalWorld));
    if (Math::SqrMagnitude(normal) < 0.5f)
        normal = -FromBt(travel / length);
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = normal;
    hit.distance = callback.m_closestHitFraction * length;
    hit.collider = body->owner;
    return true;
}

bool PhysicsWorldImpl::SweepUpright(ColliderBody& mover, const Vector3& center, const Vector3& motion,
                                    const QueryFilter& filter, RaycastHit& hit) {
    const float length = Math::Magnitude(motion);
    if (!(length > 0.0f))
        return false;
    ++m_stats.moverSweeps;
    const auto& capsule = static_cast<const btCapsuleShape&>(*mover.shape);
    const btTransform from = Pose(center, Math::Identity());
    const btTransform to = Pose(center + motion, Math::Identity());

    // Whatever the capsule could meet lies in the box around its whole way.
    btVector3 fromMin, fromMax, toMin, toMax;
    capsule.getAabb(from, fromMin, fromMax);
    capsule.getAabb(to, toMin, toMax);
    btVector3 wayMin = fromMin;
    btVector3 wayMax = fromMax;
    wayMin.setMin(toMin);
    wayMax.setMax(toMax);
    Gather(wayMin, wayMax, filter, m_sweepCandidates);

    UprightCapsule sweep;
    sweep.center = center;
    sweep.halfHeight = capsule.getHalfHeight();
    sweep.radius = capsule.getRadius();
    float nearest = 1.0f;  // as the library's sweep: hits at the very end of the way do not count
    const ColliderBody* hitBody = nullptr;
    Vector3 hitNormal(0.0f);
    Vector3 hitPoint(0.0f);
    for (ColliderBody* body : m_sweepCandidates) {
        float fraction = 1.0f;
        Vector3 normal(0.0f);
        Vector3 point(0.0f);
        switch (sweep.Sweep(*body, motion, fraction, normal, point)) {
            case UprightCapsule::Result::Miss:
                continue;
            case UprightCapsule::Result::Hit:
                break;
            case UprightCapsule::Result::Unsolved: {
                btCollisionWorld::ClosestConvexResultCallback single(from.getOrigin(), to.getOrigin());
                single.m_closestHitFraction = nearest;
                btCollisionWorld::objectQuerySingle(&capsule, from, to, &body->object, body->object.getCollisionShape(),
                                                    body->object.getWorldTransform(), single, 0.0f);
                if (!single.hasHit())
                    continue;
                fraction = single.m_closestHitFraction;
                normal = Math::Normalized(FromBt(single.m_hitNormalWorld));
                point = FromBt(single.m_hitPointWorld);
                break;
            }
        }
        if (fraction < nearest && body->owner) {
            nearest = fraction;
            hitBody = body;
            hitNormal = normal;
            hitPoint = point;
        }
    }
    if (!hitBody)
        return false;
    if (Math::SqrMagnitude(hitNormal) < 0.5f)
        hitNormal = -motion / length;
    hit.point = hitPoint;
    hit.normal = hitNormal;
    hit.distance = nearest * length;
    hit.collider = hitBody->owner;
    return true;
}

// ---- trigger contacts -----------------------------------------------------------------------

bool PhysicsWorldImpl::PairEligible(const ColliderBody& a, const ColliderBody& b) const {
    const Collider& ca = *a.owner;
    const Collider& cb = *b.owner;
    if (!ca.IsTrigger() && !cb.IsTrigger())
        return false;
    const GameObject& oa = ca.GetGameObject();
    const GameObject& ob = cb.GetGameObject();
    if (&oa == &ob || oa.IsDestroyed() || ob.IsDestroyed())
        return false;
    return m_owner.LayersCollide(oa.Layer(), ob.Layer());
}

bool PhysicsWorldImpl::PairTouching(ColliderBody& a, ColliderBody& b) {
    // Overlapping bounding boxes are not a contact: ask the shapes themselves.
    ContactQueryCallback touching(&a.object, nullptr, 0.0f, nullptr);
    m_world.contactPairTest(&a.object, &b.object, touching);
    return touching.Touched();
}

void PhysicsWorldImpl::SweepThrough(ColliderBody& body, const Vector3& fromCenter, const Quaternion& fromRotation) {
    if (!body.shape || !body.InWorld())
        return;
    QueryFilter filter;
    filter.mode = QueryFilter::Mode::Trigger;
    filter.self = body.owner;
    filter.includeTriggers = true;
    filter.includeSolids = true;
    filter.world = &m_owner;
    const btTransform from = Pose(fromCenter, fromRotation);
    const btTransform to = Pose(body.center, body.rotation);
    m_sweepHits.clear();
    SweepQueryCallback callback(from.getOrigin(), to.getOrigin(), filter, &m_sweepHits);
    m_world.convexSweepTest(body.shape.get(), from, to, callback, 0.0f);
    for (ColliderBody* other : m_sweepHits)
        if (other->InWorld())
            m_passed.push_back(Key(body.slot, other->slot));
}

void PhysicsWorldImpl::StepTriggers() {
    if (m_dispatching)
        return;
    Sync();
    m_world.computeOverlappingPairs();

    // 1. The pairs that overlap now, confirmed shape against shape. Two bodies that have both
    // stayed put since the last step touch exactly as they did then (volumes resting on the
    // ground, crates inside a zone), so only pairs with a moved body are tested again.
    m_current.clear();
    m_apartNext.clear();
    btBroadphasePairArray& pairs = m_broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        ColliderBody* a = ColliderBody::Of(static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
        ColliderBody* b = ColliderBody::Of(static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
        if (!a || !b || !a->InWorld() || !b->InWorld() || !PairEligible(*a, *b))
            continue;
        const uint64_t key = Key(a->slot, b->slot);
        const bool still = a->hasStepPose && b->hasStepPose && !a->movedSinceStep && !b->movedSinceStep;
        bool touching;
        if (still && std::binary_search(m_overlaps.begin(), m_overlaps.end(), key))
            touching = true;
        else if (still && std::binary_search(m_apart.begin(), m_apart.end(), key))
            touching = false;
        else
            touching = PairTouching(*a, *b);
        (touching ? m_current : m_apartNext).push_back(key);
    }
    std::sort(m_current.begin(), m_current.end());
    m_current.erase(std::unique(m_current.begin(), m_current.end()), m_current.end());
    std::sort(m_apartNext.begin(), m_apartNext.end());
    m_apart.swap(m_apartNext);

    // 2. Pairs a body passed through since the last step because it moved further than its own
    // size: controllers report their moves as they make them (MoverSwept); other colliders moved
    // by their transforms are swept from where the last step left them, unless they jumped so far
    // that it can only have been a teleport.
    for (ColliderBody* body : m_live) {
        if (!body->movedSinceStep || !body->hasStepPose || body->owner->IsController())
            continue;
        const float travel = Math::Distance(body->stepCenter, body->center);
        if (travel > body->SmallestHalfExtent() && travel <= kMaxContinuousTravel)
            SweepThrough(*body, body->stepCenter, body->stepRotation);
    }
    for (ColliderBody* body : m_live) {
        if (!body->movedSinceStep && body->hasStepPose)
            continue;
        body->stepCenter = body->center;
        body->stepRotation = body->rotation;
        body->hasStepPose = true;
        body->movedSinceStep = false;
    }

    // 3. Entered = (now ∪ passed through) minus what already overlapped after the last step.
    m_passed.insert(m_passed.end(), m_current.begin(), m_current.end());
    std::sort(m_passed.begin(), m_passed.end());
    m_passed.erase(std::unique(m_passed.begin(), m_passed.end()), m_passed.end());
    m_entered.clear();
    size_t old = 0;
    for (uint64_t key : m_passed) {
        while (old < m_overlaps.size() && m_overlaps[old] < key)
            ++old;
        if (old < m_overlaps.size() && m_overlaps[old] == key)
            continue;
        ColliderBody* a = m_bodies[static_cast<size_t>(key >> 32)].get();
        ColliderBody* b = m_bodies[static_cast<size_t>(key & 0xFFFFFFFFull)].get();
        if (!a || !b)
            continue;
        m_entered.emplace_back(Ref<Collider>(a->owner), Ref<Collider>(b->owner));
    }
    m_overlaps.swap(m_current);
    m_passed.clear();

    // 4. Callbacks, only now that the step's bookkeeping is done: they may destroy, deactivate,
    // disable or create colliders.
    m_dispatching = true;
    for (size_t i = 0; i < m_entered.size(); ++i) {
        Ref<Collider> volume = m_entered[i].first;
        Ref<Collider> other = m_entered[i].second;
        if (!volume || !other)
            continue;
        if (!volume->IsTrigger() && other->IsTrigger())
            std::swap(volume, other);  // the volume hears of it first
        if (!volume->IsInWorld() || !other->IsInWorld())
            continue;  // switched off by an earlier callback
        Deliver(*volume, *other);
        // The contact happened: the other side hears of it even if the volume's callback has just
        // destroyed the volume, unless it was itself switched off or destroyed meanwhile.
        if (other && other->IsInWorld() && volume)
            Deliver(*other, *volume);
    }
    m_entered.clear();
    m_dispatching = false;
}

void PhysicsWorldImpl::Deliver(Collider& self, Collider& other) {
    // Components added by a callback hear of the next contact, not of this one. The handle guards
    // against a callback that tears the object down on the spot (a scene replaced at once).
    const Ref<GameObject> alive(&self.GetGameObject());
    const size_t count = alive->Components().size();
    for (size_t i = 0; i < count; ++i) {
        GameObject* object = alive.Get();
        if (!object || object->IsDestroyed() || !object->ActiveInHierarchy() || i >= object->Components().size())
            return;
        Component* component = object->Components()[i].get();
        if (component->IsEnabled())
            component->OnTriggerEnter(other);
    }
}

}  // namespace ry
