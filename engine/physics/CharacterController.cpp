#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace ry {

// A move runs in three passes, each a series of sweeps of the capsule:
//   up       by the step offset (when walking), so low steps pass under the capsule;
//   sideways by the horizontal part, sliding along walls; walkable slopes are climbed, everything
//            else counts as a wall and is slid along horizontally only;
//   down     by the step offset again plus the downward part, landing on the ground; steep ground
//            is slid down; a walk that still ends in the air looks up to the step offset further
//            down and steps onto ground it finds there (down a stair, off a kerb or a rim).
// Every sweep reaches a skin width further than the move itself: a surface within the skin is
// touched (and reported in the flags) even when the move does not close the gap.
// When the stepped attempt comes down on ground too steep to stand on, or lands on something higher
// than the step offset (the round bottom of the capsule catching the rim of a taller step), the
// move is done again without the step: steep slopes and tall steps cannot be climbed in step-sized
// bites. Before and after the passes the capsule is pushed out of anything closer than the skin
// width. Each look for contacts reaches a little further than the skin, and what the last one found
// often answers the next push without looking again: when the capsule has moved only a little since
// and nothing near it has changed, the separations and normals found then bound those now
// (PhysicsWorld::MoverStillClear).
//
// A grounded walk tries open ground first: when the capsule can walk its whole way at its own
// height, stepping up first would change nothing (the same sweep from higher up meets nothing
// either, short of something hanging within a step above the head), and one look around where the
// walk ends finds the flat ground to come down onto and proves that nothing else comes too close
// on the way. One sweep and one look, and the push at either end is answered by that look. It falls
// back on the passes above as soon as the sweep meets anything or the ground there is not plain.

namespace {

constexpr int kMaxSlides = 4;            // sweeps per pass: enough for a corner and a slope
constexpr int kMaxPushes = 4;            // depenetration rounds per move
constexpr float kMinMove = 1e-5f;        // shorter moves are no moves
constexpr float kPushTolerance = 1e-3f;  // closer than skin width by less than this is fine
// Contacts are looked for this much beyond the skin width, so that the next move may start from
// them after the capsule was moved a little in between (the game lifts its characters by a frame's
// worth of 1 unit per second before each move: 0.017 at 60 frames per second, 0.033 at 30).
constexpr float kLookAhead = 0.05f;
constexpr float kProbeLift = 0.1f;      // surface probes start this far above the contact...
constexpr float kProbeInset = 0.02f;    // ...and this far into the obstacle
constexpr float kSameFace = 0.98f;      // cos 11°: the contact normal is the face's own (a slope, not an edge)
constexpr float kBelowNormal = 0.05f;   // contacts whose normal points up more than this are "below"
constexpr float kAboveNormal = -0.7f;   // and those pointing down more than this (45°) are "above"
constexpr float kFlatGround = 0.9999f;  // a contact normal this close to straight up: flat ground

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector3 Flat(const Vector3& v) {
    return Vector3(v.x, 0.0f, v.z);
}

// Contact points of one depenetration query (up to four per collider near the capsule) before the
// list has to grow.
constexpr size_t kContactRoom = 256;

std::vector<RaycastHit>& ContactScratch() {
    // One thread; sized ahead and reused, so moves allocate nothing.
    static std::vector<RaycastHit> contacts = [] {
        std::vector<RaycastHit> room;
        room.reserve(kContactRoom);
        return room;
    }();
    return contacts;
}

}  // namespace

struct CharacterController::Pass {
    Vector3 position{0.0f, 0.0f, 0.0f};
    CollisionFlags flags = CollisionFlags::None;
    bool touchedSteep = false;  // the down pass met ground too steep to stand on
    bool landed = false;        // the down pass ended on ground to stand on...
    float landingY = 0.0f;      // ...touching it at this height
};

// ---- moving ---------------------------------------------------------------------------------

CollisionFlags CharacterController::Move(const Vector3& displacement) {
    if (!IsInWorld() || !World()) {
        if (!m_reportedInactiveMove)
            Log::Error("PHYSICS: " + Describe() + ": Move on a controller that is disabled or not active");
        m_reportedInactiveMove = true;
        return CollisionFlags::None;
    }
    m_reportedInactiveMove = false;
    if (!Finite(displacement)) {
        Log::Error("PHYSICS: " + Describe() + ": Move by a non-finite displacement ignored");
        return CollisionFlags::None;
    }
    PhysicsWorld& world = *World();
    world.Sync();
    Transform& transform = GetTransform();
    const Vector3 start = transform.TransformPoint(m_center);
    const ColliderShape shape = DescribeShape(glm::abs(transform.LossyScale()));
    const float vertical = displacement.y;
    const Vector3 horizontal = Flat(displacement);
    const bool walking = Math::SqrMagnitude(horizontal) > kMinMove * kMinMove;
    const bool step = walking && m_stepOffset > 0.0f && vertical <= 0.0f;
    // How far any sweep or look of this move may reach beyond the capsule where it starts: the
    // whole way, up and down by the step, every sweep's skin, the looks' reach (the look around a
    // walk's end reaches as far as the way down, every way) and a push or two.
    const float around = 4.0f * m_skinWidth + kLookAhead + std::abs(vertical);
    const float sideways = Math::Magnitude(horizontal) + around;
    const Vector3 reach(sideways, around + (step ? 2.0f * m_stepOffset : 0.0f), sideways);
    world.BeginMove(*this, start, reach);
    const Vector3 from = Depenetrate(start);
    Pass pass;
    if (!(step && IsGrounded() && WalkOnOpenGround(from, horizontal, vertical, pass))) {
        pass = Attempt(from, horizontal, vertical, step ? m_stepOffset : 0.0f);
        if (step) {
            const float feet = from.y - shape.halfHeight - shape.radius;
            const bool tooHigh = pass.landed && pass.landingY > feet + m_stepOffset + kPushTolerance;
            if (pass.touchedSteep || tooHigh)
                pass = Attempt(from, horizontal, vertical, 0.0f);
        }
    }

    const Vector3 end = Depenetrate(pass.position);
    world.EndMove();
    const Vector3 delta = end - start;
    if (Math::SqrMagnitude(delta) > 0.0f)
        transform.SetPosition(transform.Position() + delta);
    world.MoverPlaced(*this);
    if (Math::Distance(start, end) > shape.radius)
        world.MoverSwept(*this, start);

    const float dt = Time::DeltaTime();
    m_velocity = dt > 0.0f ? delta / dt : Vector3(0.0f);
    m_flags = pass.flags;
    return m_flags;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = Time::DeltaTime();
    if (IsGrounded())
        m_fallVelocity = Vector3(0.0f);
    m_fallVelocity += (World() ? World()->Gravity() : Vector3(0.0f, -9.81f, 0.0f)) * dt;
    Move(Flat(speed) * dt + m_fallVelocity * dt);
    if (IsGrounded())
        m_fallVelocity = Vector3(0.0f);
    return IsGrounded();
}

CharacterController::Pass CharacterController::Attempt(const Vector3& start, const Vector3& horizontal, float vertical,
                                                       float stepHeight) const {
    PhysicsWorld& world = *World();
    Pass pass;
    pass.position = start;

    // Up: the upward part of the move plus the step.
    float raised = 0.0f;
    const float up = std::max(vertical, 0.0f) + stepHeight;
    if (up > kMinMove) {
        RaycastHit hit;
        if (world.SweepMover(*this, pass.position, Math::Up() * (up + m_skinWidth), hit)) {
            raised = std::clamp(hit.distance - Backoff(Math::Up(), hit.normal), 0.0f, up);
            if (vertical > 0.0f)
                pass.flags |= CollisionFlags::Above;
        } else {
            raised = up;
        }
        pass.position += Math::Up() * raised;
    }

    if (Math::SqrMagnitude(horizontal) > kMinMove * kMinMove)
        pass.position = SlideSideways(pass.position, horizontal, pass);

    // Down: back by what the step raised, plus the downward part of the move.
    const float down = raised - vertical;
    if (down > kMinMove)
        pass.position = SlideDown(pass.position, down, pass);

    if (stepHeight > 0.0f)
        StepDown(stepHeight, pass);
    return pass;
}

bool CharacterController::WalkOnOpenGround(const Vector3& start, const Vector3& horizontal, float vertical,
                                           Pass& pass) const {
    PhysicsWorld& world = *World();
    const float length = Math::Magnitude(horizontal);
    RaycastHit hit;
    if (world.SweepMover(*this, start, horizontal * ((length + m_skinWidth) / length), hit))
        return false;

    // Where the walk ends, one look around reaching as far as the way down: the nearest flat
    // ground below (other characters are never ground) says how far the capsule comes down, and
    // nothing else may come within the skin on the way (a contact at separation s with normal n
    // is at least s - t n.y away after coming down by t). Anything less plain is for the passes.
    const Vector3 above = start + horizontal;
    const float drop = std::max(-vertical, 0.0f);
    const float deepest = DescribeShape(glm::abs(GetTransform().LossyScale())).radius;
    std::vector<RaycastHit>& contacts = ContactScratch();
    world.MoverContacts(*this, above, m_skinWidth + drop + kLookAhead, contacts);
    const RaycastHit* ground = nullptr;
    for (const RaycastHit& c : contacts) {
        if (c.distance < 0.0f) {
            if (c.distance + drop >= -deepest)
                return false;  // overlapping something it would be pushed out of
            continue;          // buried on purpose, and stays so
        }
        const Collider* other = c.collider.Get();
        if (c.normal.y >= kFlatGround && other && !other->IsController() && (!ground || c.distance < ground->distance))
            ground = &c;
    }
    if (!ground || ground->distance - m_skinWidth > drop)
        return false;  // no ground within the way down: the passes look further (stepping down)
    const float fall = std::max(ground->distance - m_skinWidth, 0.0f);
    for (const RaycastHit& c : contacts)
        if (c.distance >= 0.0f && c.distance - fall * c.normal.y < m_skinWidth - kPushTolerance)
            return false;

    pass = Pass();
    pass.position = above + Math::Down() * fall;
    pass.flags = CollisionFlags::Below;
    pass.landed = true;
    pass.landingY = ground->point.y;
    contacts.clear();
    return true;
}

void CharacterController::StepDown(float stepHeight, Pass& pass) const {
    // Stepping down: a walk that would end in the air above ground no deeper than the step offset
    // comes down onto it, as it walks down a stair, in whatever direction it left the edge. (Without
    // this a capsule that has rolled off a rim hangs beside it: each frame's share of the fall is
    // too short to reach the ground, and callers that take back moves ending in the air keep it
    // there.) Deeper drops, and steep ground below, are fallen as usual.
    if (pass.landed)
        return;
    Pass below = pass;
    below.touchedSteep = false;
    const Vector3 landing = SlideDown(pass.position, stepHeight, below);
    if (below.landed && !below.touchedSteep) {
        pass = below;
        pass.position = landing;
    }
}

Vector3 CharacterController::SlideSideways(Vector3 pos, const Vector3& motion, Pass& pass) const {
    PhysicsWorld& world = *World();
    const Vector3 intended = Math::Normalized(motion);
    Vector3 remaining = motion;
    Vector3 previousPlane(0.0f);
    bool hasPrevious = false;
    for (int i = 0; i < kMaxSlides; ++i) {
        const float length = Math::Magnitude(remaining);
        if (length < kMinMove)
            break;
        const Vector3 dir = remaining / length;
        RaycastHit hit;
        if (!world.SweepMover(*this, pos, dir * (length + m_skinWidth), hit)) {
            pos += remaining;
            break;
        }
        const float travel = std::clamp(hit.distance - Backoff(dir, hit.normal), 0.0f, length);
        pos += dir * travel;

        // A walkable slope face is climbed along its own plane; anything else (walls, steps too
        // high, slopes too steep, edges, other characters) only lets the capsule slide sideways.
        const Collider* other = hit.collider.Get();
        Vector3 face = hit.normal;
        const bool slope = other && !other->IsController() && IsWalkable(hit.normal) && SurfaceNormalAt(hit, face) &&
                           IsWalkable(face) && Math::Dot(face, hit.normal) >= kSameFace;
        Vector3 plane = hit.normal;
        if (slope) {
            pass.flags |= CollisionFlags::Below;
        } else {
            pass.flags |= hit.normal.y < kAboveNormal ? CollisionFlags::Above : CollisionFlags::Sides;
            const Vector3 flat = Math::Normalized(Flat(hit.normal));
            if (Math::SqrMagnitude(flat) > 0.0f)
                plane = flat;
        }

        Vector3 rest = dir * (length - travel);
        rest -= plane * Math::Dot(rest, plane);
        if (hasPrevious && Math::Dot(rest, previousPlane) < 0.0f) {
            // Wedged between two planes: only the crease between them is left.
            const Vector3 crease = Math::Normalized(Math::Cross(previousPlane, plane));
            rest = crease * Math::Dot(rest, crease);
        }
        if (Math::Dot(rest, intended) <= kMinMove)
            break;  // never slide back the way we came
        previousPlane = plane;
        hasPrevious = true;
        remaining = rest;
    }
    return pos;
}

Vector3 CharacterController::SlideDown(Vector3 pos, float distance, Pass& pass) const {
    PhysicsWorld& world = *World();
    Vector3 remaining = Math::Down() * distance;
    for (int i = 0; i < kMaxSlides; ++i) {
        const float length = Math::Magnitude(remaining);
        if (length < kMinMove)
            break;
        const Vector3 dir = remaining / length;
        RaycastHit hit;
        if (!world.SweepMover(*this, pos, dir * (length + m_skinWidth), hit)) {
            pos += remaining;
            break;
        }
        const float travel = std::clamp(hit.distance - Backoff(dir, hit.normal), 0.0f, length);
        pos += dir * travel;
        if (hit.normal.y > kBelowNormal)
            pass.flags |= CollisionFlags::Below;
        else
            pass.flags |= CollisionFlags::Sides;

        // Ground to stand on: a walkable contact, or an edge whose top face is walkable (the
        // capsule may rest on the rim of a step). Other characters are never ground.
        const Collider* other = hit.collider.Get();
        Vector3 face = hit.normal;
        const bool ground = other && !other->IsController() &&
                            (IsWalkable(hit.normal) || (SurfaceNormalAt(hit, face) && IsWalkable(face)));
        if (ground) {
            pass.landed = true;
            pass.landingY = hit.point.y;
            break;
        }
        if (hit.normal.y > kBelowNormal)
            pass.touchedSteep = true;
        Vector3 rest = dir * (length - travel);
        rest -= hit.normal * Math::Dot(rest, hit.normal);
        if (Math::Dot(rest, Math::Down()) <= kMinMove)
            break;
        remaining = rest;
    }
    return pos;
}

Vector3 CharacterController::Depenetrate(Vector3 pos) const {
    PhysicsWorld& world = *World();
    // Anything the capsule's axis is already inside of was put there on purpose (the game moves
    // the centre far below the ground to switch a body off): pushing out of that would throw the
    // character across the level, so only shallow overlaps are resolved.
    const float deepest = DescribeShape(glm::abs(GetTransform().LossyScale())).radius;
    // What the last look found may already prove that nothing here is too close.
    if (world.MoverStillClear(*this, pos, m_skinWidth - kPushTolerance, deepest))
        return pos;
    std::vector<RaycastHit>& contacts = ContactScratch();
    for (int i = 0; i < kMaxPushes; ++i) {
        world.MoverContacts(*this, pos, m_skinWidth + kLookAhead, contacts);
        const RaycastHit* worst = nullptr;
        for (const RaycastHit& c : contacts) {
            if (c.distance >= m_skinWidth - kPushTolerance || c.distance < -deepest)
                continue;
            if (!worst || c.distance < worst->distance)
                worst = &c;
        }
        if (!worst)
            break;
        pos += worst->normal * (m_skinWidth - worst->distance);
    }
    contacts.clear();
    return pos;
}

bool CharacterController::IsWalkable(const Vector3& normal) const {
    return normal.y >= std::cos(m_slopeLimit * Math::Deg2Rad) - 1e-4f;
}

bool CharacterController::SurfaceNormalAt(const RaycastHit& hit, Vector3& normal) const {
    const Collider* other = hit.collider.Get();
    if (!other)
        return false;
    // Straight down onto the face just inside the contact: on an edge this finds the top face,
    // on a slope the slope itself.
    const Vector3 inward = -Math::Normalized(Flat(hit.normal));
    const Vector3 origin = hit.point + Math::Up() * kProbeLift + inward * kProbeInset;
    RaycastHit probe;
    if (!World()->RaycastCollider(*other, origin, Math::Down(), 3.0f * kProbeLift, probe))
        return false;
    normal = probe.normal;
    return true;
}

float CharacterController::Backoff(const Vector3& direction, const Vector3& normal) const {
    // Stop skinWidth short of the surface, measured across it: a glancing hit backs off further
    // along the move (at most five skin widths).
    const float facing = std::clamp(-Math::Dot(direction, normal), 0.2f, 1.0f);
    return m_skinWidth / facing;
}

// ---- settings -------------------------------------------------------------------------------

ColliderShape CharacterController::DescribeShape(const Vector3& absScale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.axis = 1;
    shape.upright = true;
    shape.radius = m_radius * std::max(absScale.x, absScale.z);
    shape.halfHeight = std::max(0.0f, 0.5f * m_height * absScale.y - shape.radius);
    return shape;
}

namespace {

bool UsableLength(float v) {
    return std::isfinite(v) && v >= 0.0f;
}

}  // namespace

void CharacterController::SetRadius(float radius) {
    if (!UsableLength(radius) || radius == 0.0f) {
        Log::Error("PHYSICS: " + Describe() + ": SetRadius(" + std::to_string(radius) + ") ignored");
        return;
    }
    m_radius = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    if (!UsableLength(height)) {
        Log::Error("PHYSICS: " + Describe() + ": SetHeight(" + std::to_string(height) + ") ignored");
        return;
    }
    m_height = height;
    ShapeChanged();
}

void CharacterController::SetStepOffset(float stepOffset) {
    if (!UsableLength(stepOffset)) {
        Log::Error("PHYSICS: " + Describe() + ": SetStepOffset(" + std::to_string(stepOffset) + ") ignored");
        return;
    }
    m_stepOffset = std::min(stepOffset, m_height);
}

void CharacterController::SetSlopeLimit(float degrees) {
    if (!std::isfinite(degrees)) {
        Log::Error("PHYSICS: " + Describe() + ": SetSlopeLimit with a non-finite angle ignored");
        return;
    }
    m_slopeLimit = std::clamp(degrees, 0.0f, 90.0f);
}

void CharacterController::SetSkinWidth(float skinWidth) {
    if (!std::isfinite(skinWidth) || skinWidth <= 0.0f) {
        Log::Error("PHYSICS: " + Describe() + ": SetSkinWidth(" + std::to_string(skinWidth) + ") ignored");
        return;
    }
    m_skinWidth = std::min(skinWidth, m_radius);
}

void CharacterController::SetDetectCollisions(bool detect) {
    m_detectCollisions = detect;
}

void CharacterController::ValidateFields() {
    if (!UsableLength(m_radius) || m_radius == 0.0f) {
        Log::Error("PHYSICS: " + Describe() + ": \"radius\" " + std::to_string(m_radius) + " is not a size; using 0.5");
        m_radius = 0.5f;
    }
    if (!UsableLength(m_height)) {
        Log::Error("PHYSICS: " + Describe() + ": \"height\" " + std::to_string(m_height) + " is not a size; using 2");
        m_height = 2.0f;
    }
    if (!UsableLength(m_stepOffset) || m_stepOffset > m_height) {
        Log::Error("PHYSICS: " + Describe() + ": \"stepOffset\" " + std::to_string(m_stepOffset) +
                   " must lie between 0 and the height; using 0.3");
        m_stepOffset = std::min(0.3f, m_height);
    }
    if (!std::isfinite(m_slopeLimit) || m_slopeLimit < 0.0f || m_slopeLimit > 90.0f) {
        Log::Error("PHYSICS: " + Describe() + ": \"slopeLimit\" " + std::to_string(m_slopeLimit) +
                   " must lie between 0 and 90 degrees; using 45");
        m_slopeLimit = 45.0f;
    }
    if (!std::isfinite(m_skinWidth) || m_skinWidth <= 0.0f || m_skinWidth > m_radius) {
        Log::Error("PHYSICS: " + Describe() + ": \"skinWidth\" " + std::to_string(m_skinWidth) +
                   " must lie above 0 and within the radius; using 0.02");
        m_skinWidth = std::min(0.02f, m_radius);
    }
}

}  // namespace ry
