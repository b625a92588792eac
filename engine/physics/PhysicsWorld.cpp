/*
 * Checks and prepares calls into the collision world, then hands the work to PhysicsWorldImpl; the
 * layer matrix, gravity and a reusable contact list are kept here. Game queries validate their
 * input, bring the bodies up to date with Sync, and pass on a filter made from the layer mask.
 * Calls for a mover look up its body instead and give up quietly if there is none. Trigger
 * contacts are worked out at the end of each physics step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace ry {

namespace {

// Rays and spheres larger than this are clamped: Bullet works in floats, and "infinitely far"
// must not turn into inf or NaN inside it.
constexpr float kMaxQueryDistance = 100000.0f;
// Contact points one overlap query may report (up to four per body) before its list has to grow.
constexpr size_t kContactRoom = 256;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Guards the shifts and table indexes below: 1u << 32 would be undefined, and the matrix has 32
// entries.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

std::string Text(const Vector3& v) {
    std::string text = "(";  // appended piece by piece, as in Collider::Describe
    text += std::to_string(v.x);
    text += ", ";
    text += std::to_string(v.y);
    text += ", ";
    text += std::to_string(v.z);
    text += ")";
    return text;
}

QueryFilter GameQuery(int layerMask, TriggerQuery triggers) {
    QueryFilter filter;
    filter.mode = QueryFilter::Mode::Query;
    // The cast keeps the bit pattern: kAllLayers (-1) becomes 0xFFFFFFFF, and layer 31 is an
    // ordinary bit rather than the sign.
    filter.layerMask = static_cast<uint32_t>(layerMask);
    filter.includeTriggers = triggers == TriggerQuery::Collide;
    return filter;
}

QueryFilter MoverQuery(const Collider& mover, const PhysicsWorld& world) {
    QueryFilter filter;
    filter.mode = QueryFilter::Mode::Mover;
    filter.self = &mover;
    filter.world = &world;
    return filter;
}

}  // namespace

// m_impl is the first member, so it is built before the layer table and gravity have their values:
// PhysicsWorldImpl's constructor may keep the reference but must not read those through it.
PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<PhysicsWorldImpl>(*this)) {
    m_scratchContacts.reserve(kContactRoom);
}

// Defined here, where PhysicsWorldImpl is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// ---- layers ---------------------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("PHYSICS: IgnoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
                   "): layers are 0..31");
        return;
    }
    // Both rows are written so the matrix stays symmetric, since LayersCollide reads only row a.
    // Ignoring 3 and 5 sets bit 5 (32) in row 3 and bit 3 (8) in row 5; with a == b both lines
    // touch the same bit.
    const uint32_t bitA = 1u << static_cast<unsigned>(a);
    const uint32_t bitB = 1u << static_cast<unsigned>(b);
    if (ignore) {
        m_ignoredLayers[a] |= bitB;
        m_ignoredLayers[b] |= bitA;
    } else {
        m_ignoredLayers[a] &= ~bitB;
        m_ignoredLayers[b] &= ~bitA;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("PHYSICS: GetIgnoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
                   "): layers are 0..31");
        return false;
    }
    return !LayersCollide(a, b);
}

// Does no range check or logging: the mask keeps the index inside the table, so an out-of-range
// layer wraps, 33 reading as 1.
bool PhysicsWorld::LayersCollide(int a, int b) const {
    return (m_ignoredLayers[a & 31] & (1u << static_cast<unsigned>(b & 31))) == 0;
}

// ---- game queries ---------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit, TriggerQuery triggers) {
    // Only NaN is refused for the distance: an infinite one is legal and is cut to
    // kMaxQueryDistance below.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        Log::Error("PHYSICS: Raycast from " + Text(origin) + " along " + Text(direction) + " over " +
                   std::to_string(maxDistance) + ": not a finite ray");
        return false;
    }
    const Vector3 dir = Math::Normalized(direction);
    if (Math::SqrMagnitude(dir) == 0.0f) {
        Log::Error("PHYSICS: Raycast from " + Text(origin) + " with a zero direction");
        return false;
    }
    if (maxDistance <= 0.0f)
        return false;
    if (maxDistance > kMaxQueryDistance)
        maxDistance = kMaxQueryDistance;
    m_impl->Sync();
    return m_impl->Raycast(origin, dir, maxDistance, GameQuery(layerMask, triggers), hit);
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& results,
                                TriggerQuery triggers) {
    // Comes before the checks, so a refused call also leaves the list empty.
    results.clear();
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Error("PHYSICS: OverlapSphere at " + Text(center) + " of radius " + std::to_string(radius) +
                   ": not a finite sphere");
        return 0;
    }
    m_impl->Sync();
    btSphereShape& sphere = m_impl->QuerySphere();
    // The sphere belongs to the impl and is reused, so each query sets its own radius; 0 is
    // accepted and becomes 0.0001.
    sphere.setUnscaledRadius(std::min(std::max(radius, 1e-4f), kMaxQueryDistance));
    m_scratchContacts.clear();
    m_impl->ShapeContacts(sphere, bullet::Pose(center, Math::Identity()), GameQuery(layerMask, triggers), 0.0f,
                          &m_scratchContacts);
    // A body can report several contact points, so a linear search keeps each collider once, in
    // order of first contact.
    for (const RaycastHit& contact : m_scratchContacts) {
        Collider* c = contact.collider.Get();
        if (c && std::find(results.begin(), results.end(), c) == results.end())
            results.push_back(c);
    }
    m_scratchContacts.clear();
    return static_cast<int>(results.size());
}

bool PhysicsWorld::CheckSphere(const Vector3& center, float radius, int layerMask, TriggerQuery triggers) {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Error("PHYSICS: CheckSphere at " + Text(center) + " of radius " + std::to_string(radius) +
                   ": not a finite sphere");
        return false;
    }
    m_impl->Sync();
    btSphereShape& sphere = m_impl->QuerySphere();
    sphere.setUnscaledRadius(std::min(std::max(radius, 1e-4f), kMaxQueryDistance));
    // With no list to fill, the contact callback only notes that something touched. The limit of 0
    // counts touching and overlapping shapes, not ones merely near.
    return m_impl->ShapeContacts(sphere, bullet::Pose(center, Math::Identity()), GameQuery(layerMask, triggers), 0.0f,
                                 nullptr);
}

// ---- movers ---------------------------------------------------------------------------------

bool PhysicsWorld::SweepMover(const Collider& mover, const Vector3& center, const Vector3& motion, RaycastHit& hit) {
    ColliderBody* body = m_impl->BodyOf(mover);
    if (!body || !body->shape)
        return false;
    if (PhysicsWorldImpl::IsUprightCapsule(*body))
        return m_impl->SweepUpright(*body, center, motion, MoverQuery(mover, *this), hit);
    // Both ends of the sweep use the same rotation, so the shape only slides along the motion.
    // Upright shapes ignore their object's rotation and are swept unrotated.
    const Quaternion rotation = body->built.upright ? Math::Identity() : body->rotation;
    return m_impl->Sweep(*body->shape, bullet::Pose(center, rotation), bullet::Pose(center + motion, rotation),
                         MoverQuery(mover, *this), hit);
}

void PhysicsWorld::MoverContacts(const Collider& mover, const Vector3& center, float maxSeparation,
                                 std::vector<RaycastHit>& out) {
    out.clear();
    ColliderBody* body = m_impl->BodyOf(mover);
    if (!body || !body->shape)
        return;
    m_impl->MoverContacts(*body, center, MoverQuery(mover, *this), maxSeparation, out);
}

// False means "not proven", not "blocked": a mover without a body, a shape or a place in the world
// also gets false, and the caller has to ask with MoverContacts.
bool PhysicsWorld::MoverStillClear(const Collider& mover, const Vector3& center, float clearance, float deepest) {
    ColliderBody* body = m_impl->BodyOf(mover);
    return body && body->shape && body->InWorld() &&
           m_impl->MoverStillClear(*body, center, MoverQuery(mover, *this), clearance, deepest);
}

bool PhysicsWorld::RaycastCollider(const Collider& target, const Vector3& origin, const Vector3& direction,
                                   float maxDistance, RaycastHit& hit) {
    ColliderBody* body = m_impl->BodyOf(target);
    if (!body || !body->InWorld())
        return false;
    const Vector3 dir = Math::Normalized(direction);
    // Written as !(x > 0) so that a NaN distance fails too. Unlike in Raycast, nothing is logged.
    if (Math::SqrMagnitude(dir) == 0.0f || !(maxDistance > 0.0f))
        return false;
    // Only the target is brought up to date, as no other body is tested. No filter is passed on,
    // so this call leaves the target's layer and trigger flag out of account.
    m_impl->SyncBody(*body);
    return m_impl->RaycastBody(*body, origin, dir, std::min(maxDistance, kMaxQueryDistance), hit);
}

void PhysicsWorld::BeginMove(const Collider& mover, const Vector3& center, const Vector3& reach) {
    ColliderBody* body = m_impl->BodyOf(mover);
    if (body && body->shape && body->InWorld())
        m_impl->BeginMove(*body, center, reach, MoverQuery(mover, *this));
}

void PhysicsWorld::EndMove() {
    m_impl->EndMove();
}

void PhysicsWorld::MoverPlaced(Collider& mover) {
    if (ColliderBody* body = m_impl->BodyOf(mover))
        m_impl->SyncBody(*body);
}

void PhysicsWorld::MoverSwept(Collider& mover, const Vector3& fromCenter) {
    ColliderBody* body = m_impl->BodyOf(mover);
    if (!body)
        return;
    // The body must be synced first, because its new place is the end of the path. The start is
    // given the new rotation too, so a turn made during the move is not part of the sweep.
    m_impl->SyncBody(*body);
    m_impl->SweepThrough(*body, fromCenter, body->rotation);
}

void PhysicsWorld::Sync() {
    m_impl->Sync();
}

// ---- membership -----------------------------------------------------------------------------

void PhysicsWorld::Attach(Collider& collider) {
    m_impl->Attach(collider);
}
void PhysicsWorld::Detach(Collider& collider) {
    m_impl->Detach(collider);
}
void PhysicsWorld::Release(Collider& collider) {
    m_impl->Release(collider);
}
void PhysicsWorld::ShapeChanged(Collider& collider) {
    // Only marks the body, so several changes in a row cost one rebuild when it is next brought up
    // to date.
    m_impl->MarkDirty(collider);
}
void PhysicsWorld::TriggerFlagChanged(Collider& collider) {
    m_impl->TriggerFlagChanged(collider);
}

uint64_t PhysicsWorld::LibraryAllocations() {
    return BulletHeap::GetStats().systemAllocations;
}

int PhysicsWorld::BodyCount() const {
    return m_impl->BodyCount();
}
int PhysicsWorld::OverlapCount() const {
    return m_impl->OverlapCount();
}
const QueryStats& PhysicsWorld::Stats() const {
    return m_impl->Stats();
}

void PhysicsWorld::OnPhysicsStepEnd() {
    // The game's OnTriggerEnter callbacks run inside this call, so collider hooks may re-enter
    // Attach, Detach and Release before it returns.
    m_impl->StepTriggers();
}

}  // namespace ry
