// CharacterController: an upright capsule that moves by sweeps instead of forces. Move(displacement)
// sweeps the capsule through the world, slides along what it hits, climbs steps up to stepOffset,
// refuses slopes steeper than slopeLimit and reports which parts of the capsule touched something.
// The capsule keeps skinWidth away from everything it touches and starts every move by pushing
// itself out of anything that moved into it, so at the game's speeds it never ends up inside a wall
// or below the ground.
//
// The capsule stands along world up at the object's TransformPoint(center), whatever the object's
// rotation; radius scales with the larger of the X and Z scales, height with the Y scale.
//
// A controller is a collider: other controllers and queries collide with it unless
// detectCollisions is off, and it enters trigger volumes (raising OnTriggerEnter on both sides)
// without being blocked by them. detectCollisions off only makes others pass through it; its own
// Move still collides. Moving the centre away (as the game does to switch a body off) moves the
// capsule at once, without moving the object.
//
// Designer fields: "enabled", "center", "radius", "height", "stepOffset", "slopeLimit" (degrees),
// "skinWidth", "detectCollisions".
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"

namespace ry {

struct RaycastHit;

class CharacterController : public Collider {
public:
    CharacterController() { m_isController = true; }

    // Moves by `displacement` (world units, already scaled by the frame time) and returns what the
    // capsule touched on the way.
    CollisionFlags Move(const Vector3& displacement);
    // Moves at `speed` (units per second; its vertical part is ignored) for this frame, with
    // gravity; returns whether the controller stands on something afterwards.
    bool SimpleMove(const Vector3& speed);
    // The last move ended touching something below.
    bool IsGrounded() const { return HasFlag(m_flags, CollisionFlags::Below); }
    CollisionFlags Flags() const { return m_flags; }
    // How fast the last move actually went (its displacement over the frame time).
    Vector3 Velocity() const { return m_velocity; }

    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    float Height() const { return m_height; }  // tip to tip
    void SetHeight(float height);
    float StepOffset() const { return m_stepOffset; }
    void SetStepOffset(float stepOffset);
    float SlopeLimit() const { return m_slopeLimit; }  // degrees
    void SetSlopeLimit(float degrees);
    float SkinWidth() const { return m_skinWidth; }
    void SetSkinWidth(float skinWidth);
    bool GetDetectCollisions() const { return m_detectCollisions; }
    void SetDetectCollisions(bool detect);

    ColliderShape DescribeShape(const Vector3& absScale) const override;
    const char* TypeName() const override { return "CharacterController"; }

    template <class F>
    void Fields(F& f) {
        f("enabled", m_enabledAtLoad);
        f("center", m_center);
        f("radius", m_radius);
        f("height", m_height);
        f("stepOffset", m_stepOffset);
        f("slopeLimit", m_slopeLimit);
        f("skinWidth", m_skinWidth);
        f("detectCollisions", m_detectCollisions);
    }

protected:
    void ValidateFields() override;

private:
    struct Pass;  // what one attempt of a move did (CharacterController.cpp)

    Pass Attempt(const Vector3& start, const Vector3& horizontal, float vertical, float stepHeight) const;
    // A grounded walk that meets nothing on its way at the capsule's height (false: use Attempt).
    bool WalkOnOpenGround(const Vector3& start, const Vector3& horizontal, float vertical, Pass& pass) const;
    void StepDown(float stepHeight, Pass& pass) const;
    Vector3 SlideSideways(Vector3 pos, const Vector3& motion, Pass& pass) const;
    Vector3 SlideDown(Vector3 pos, float distance, Pass& pass) const;
    // Pushed out of anything closer than the skin width.
    Vector3 Depenetrate(Vector3 pos) const;
    bool IsWalkable(const Vector3& normal) const;
    bool SurfaceNormalAt(const RaycastHit& hit, Vector3& normal) const;
    float Backoff(const Vector3& direction, const Vector3& normal) const;

    float m_radius = 0.5f;
    float m_height = 2.0f;
    float m_stepOffset = 0.3f;
    float m_slopeLimit = 45.0f;
    float m_skinWidth = 0.02f;
    CollisionFlags m_flags = CollisionFlags::None;
    Vector3 m_velocity{0.0f, 0.0f, 0.0f};
    Vector3 m_fallVelocity{0.0f, 0.0f, 0.0f};  // SimpleMove's gravity, reset on the ground
    bool m_reportedInactiveMove = false;       // "Move on an inactive controller" logged once
};

}  // namespace ry
