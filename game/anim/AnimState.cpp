/*
 * Gives the animation states their shared tools: start and finish handling, ground-bound movement,
 * clip fading, and the timed trail and dust effects of attacks. Each controller move saves the old
 * position, lifts and moves the body, then keeps or undoes the result by what was touched. The
 * effects are coroutines that outlive a single call, so they hold counted or checked references
 * and compare a run number after each wait. That number lets a newer run of the same effect take
 * over from an older one.
 */
#include "game/anim/AnimState.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "game/agent/Agent.h"
#include "game/anim/AnimAttackData.h"

namespace game {

namespace {

constexpr float kGravityPerFrame = 9.0f;  // the downward part of every move, times the frame time
constexpr float kProbeHeight = 1.0f;      // ground probes start this far above the point
// Measured from the raised start, so a probe reaches 4 units below the point.
constexpr float kProbeLength = 5.0f;
constexpr float kMoveExProbeLength = 3.0f;
constexpr float kTrailLift = 0.15f;  // the trail's parent sits this far above the character's feet
// From full alpha the dust is gone after about a third of a second.
constexpr float kDustFadeSpeed = 3.0f;
constexpr float kDustClipSpeed = 2.0f;

int TintColorId() {
    // The id is looked up on the first call only and then reused.
    static const int id = ry::Material::PropertyId("_TintColor");
    return id;
}

void SetTint(ry::Material* material, float alpha) {
    if (material)
        material->SetColorById(TintColorId(), ry::Color(1.0f, 1.0f, 1.0f, alpha));
}

}  // namespace

// Keeps plain pointers to the player, the owner and its transform, so all of them must outlive the
// state.
AnimState::AnimState(ry::Animation& animEngine, Agent& owner)
    : AnimEngine(&animEngine), Owner(&owner), Placement(&owner.GetTransform()) {
    // The skeleton root is a direct child named "root" (not a deeper node of that name).
    for (ry::Transform* child : Placement->Children())
        if (child->GetGameObject().Name() == "root") {
            RootPlacement = child;
            break;
        }
}

// The flag is cleared before Initialize, so a state that ends itself during Initialize stays
// finished.
void AnimState::OnActivate(const ActionRef& action) {
    SetFinished(false);
    Initialize(action);
}

void AnimState::Release() {
    SetFinished(true);
}

bool AnimState::HandleNewAction(const ActionRef& /*action*/) {
    return false;
}

// Without a controller this returns before anything moves. The error is logged once per state
// object, since states may try to move every frame.
bool AnimState::LiftAndMove(const ry::Vector3& displacement, ry::CollisionFlags& flags) {
    ry::CharacterController* controller = Owner->Controller.Get();
    if (!controller) {
        if (!m_ReportedNoController) {
            m_ReportedNoController = true;
            ry::Log::Error(Owner->GetGameObject().Name() +
                           ": an animation state cannot move it without a CharacterController");
        }
        return false;
    }
    const float dt = ry::Time::DeltaTime();
    Placement->SetPosition(Placement->Position() + ry::Math::Up() * dt);
    flags = controller->Move(displacement + ry::Vector3(0.0f, -kGravityPerFrame * dt, 0.0f));
    return true;
}

bool AnimState::Move(const ry::Vector3& displacement, bool slide) {
    // Taken before the lift, so that undoing the move also undoes the lift.
    const ry::Vector3 old = Placement->Position();
    ry::CollisionFlags flags = ry::CollisionFlags::None;
    if (!LiftAndMove(displacement, flags))
        return false;
    const bool grounded = ry::HasFlag(flags, ry::CollisionFlags::Below);
    const bool hitSide = ry::HasFlag(flags, ry::CollisionFlags::Sides);
    // Standing on ground while touching a wall passes with slide and fails without it; having no
    // ground contact always fails.
    if (grounded && (!hitSide || slide))
        return true;
    Placement->SetPosition(old);
    return false;
}

bool AnimState::MoveEx(const ry::Vector3& displacement) {
    const ry::Vector3 old = Placement->Position();
    ry::CollisionFlags flags = ry::CollisionFlags::None;
    if (!LiftAndMove(displacement, flags))
        return false;
    // Any contact is enough here, even a wall or a ceiling.
    if (flags != ry::CollisionFlags::None)
        return true;
    ry::RaycastHit hit;
    if (ry::Physics::Raycast(Placement->Position(), ry::Math::Down(), kMoveExProbeLength, kGroundLayerMask, hit))
        return true;
    Placement->SetPosition(old);
    return false;
}

// Sets the position directly, without the controller, so nothing in between stops the body. For a
// target at height 2 the ray runs from 3 down to -2.
bool AnimState::MoveTo(const ry::Vector3& finalPos) {
    ry::RaycastHit hit;
    if (!ry::Physics::Raycast(finalPos + ry::Math::Up() * kProbeHeight, ry::Math::Down(), kProbeLength,
                              kGroundLayerMask, hit))
        return false;
    Placement->SetPosition(hit.point);
    return true;
}

bool AnimState::IsGroundThere(const ry::Vector3& pos) const {
    ry::RaycastHit hit;
    return ry::Physics::Raycast(pos + ry::Math::Up() * kProbeHeight, ry::Math::Down(), kProbeLength, kGroundLayerMask,
                                hit);
}

void AnimState::CrossFade(std::string_view clip, float fadeInTime) {
    if (AnimEngine->IsPlaying(clip))
        AnimEngine->CrossFadeQueued(clip, fadeInTime, ry::QueueMode::PlayNow);
    else
        AnimEngine->CrossFade(clip, fadeInTime);
}

void AnimState::Blend(std::string_view clip, float fadeInTime) {
    AnimEngine->Blend(clip, 1.0f, fadeInTime);
}

// Wraps the raw pointers in references that can be tested after each wait. The routine behind it
// is static and never touches this state, so it does not depend on the state staying alive.
ry::Routine AnimState::ShowTrail(AnimAttackData* data, float speed, float delay, bool /*critical*/, float dustDelay) {
    return ShowTrailRoutine(ry::Ref<Agent>(Owner), ry::Ref<AnimAttackData>(data), speed, delay, dustDelay);
}

ry::Routine AnimState::ShowTrailRoutine(ry::Ref<Agent> owner, ry::Ref<AnimAttackData> data, float speed, float delay,
                                        float dustDelay) {
    if (!data || !data->Trail || !owner)
        co_return;
    // A negative value would otherwise lengthen the later wait of delay - dustDelay.
    if (dustDelay < 0.0f)
        dustDelay = 0.0f;
    // A newer run of the same move's trail takes the trail over; this one then stops touching it.
    const uint32_t run = ++data->TrailRun;

    // Placed once, at the start: the trail does not follow the body afterwards. Only the yaw is
    // taken, so a tilted body still gives a level trail.
    if (ry::Transform* parent = data->Parent.Get()) {
        const ry::Transform& body = owner->GetTransform();
        const float yaw = ry::Math::Yaw(body.Forward());
        parent->SetPositionAndRotation(body.Position() + ry::Math::Up() * kTrailLift, ry::Math::Euler(0.0f, yaw, 0.0f));
    }
    data->Trail->SetActive(true);
    if (data->Dust)
        data->Dust->SetActive(false);
    float alpha = 1.0f;
    SetTint(data->TrailMaterial(), alpha);

    if (data->Dust) {
        if (dustDelay > 0.0f)
            co_await ry::WaitSeconds(dustDelay);
        // The objects may have gone, or a newer run may have started, during the wait.
        if (!data || !owner || data->TrailRun != run)
            co_return;
        owner->StartRoutine(ShowTrailDust(data));
    }
    // The dust wait already used part of the delay: with delay 0.5 and dustDelay 0.2, 0.3 s
    // remain.
    if (delay - dustDelay > 0.0f)
        co_await ry::WaitSeconds(delay - dustDelay);

    while (true) {
        if (!data || !data->Trail || data->TrailRun != run)
            co_return;
        if (alpha <= 0.0f)
            break;
        // Clamped so that the last tint is exactly 0; the next pass then leaves the loop. The
        // speed must be positive for the fade to end, and 2 takes half a second.
        alpha = std::max(0.0f, alpha - ry::Time::DeltaTime() * speed);
        SetTint(data->TrailMaterial(), alpha);
        co_await ry::WaitEndOfFrame();
    }
    // Only the latest run gets here; an overtaken one returns early and leaves the trail on for
    // its successor.
    data->Trail->SetActive(false);
}

ry::Routine AnimState::ShowTrailDust(ry::Ref<AnimAttackData> data) {
    if (!data || !data->Dust)
        co_return;
    // Dust has its own counter, so its fade is overtaken only by newer dust, not by a new trail
    // run.
    const uint32_t run = ++data->DustRun;
    data->Dust->SetActive(true);
    float alpha = 1.0f;
    SetTint(data->DustMaterial(), alpha);
    if (ry::Animation* dustPlayer = data->AnimationDust.Get()) {
        if (ry::AnimationState* clip = dustPlayer->GetState("Anim_Dust"))
            clip->SetSpeed(kDustClipSpeed);
        dustPlayer->Play("Anim_Dust");
    }
    while (true) {
        if (!data || !data->Dust || data->DustRun != run)
            co_return;
        if (alpha <= 0.0f)
            break;
        alpha = std::max(0.0f, alpha - ry::Time::DeltaTime() * kDustFadeSpeed);
        SetTint(data->DustMaterial(), alpha);
        co_await ry::WaitEndOfFrame();
    }
    data->Dust->SetActive(false);
}

}  // namespace game
