/*
 * Drives the camera rig after each frame's updates in three steps: the follow, the time-scale
 * blend, then the field-of-view blend. Requests for slow motion or zoom only record a start, an
 * end and a duration; the per-frame steps carry them out until their Ok flag is set again. Camera
 * clips hold off the follow through DisabledTime, which is compared with the level time. Combat
 * events reach the rig through handlers connected in OnCreate, and only the current instance
 * answers them.
 */
#include "game/camera/CameraBehaviour.h"

#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraOffsetBehaviour.h"
#include "game/combat/CombatEvents.h"

namespace game {

namespace {

constexpr const char* kShakeCombo[3] = {"shakeCombo1", "shakeCombo2", "shakeCombo3"};
constexpr const char* kShakeInjury = "shakeInjury";

// Drops the height before normalising, so a steep view still gives a full-length heading: (0,
// -0.9, 0.4) becomes (0, 0, 1).
ry::Vector3 Horizontal(const ry::Vector3& v) {
    return ry::Math::Normalized(ry::Vector3(v.x, 0.0f, v.z));
}

}  // namespace

CameraBehaviour::CameraBehaviour() {
    // Invoke and CancelInvoke look for exactly this string, so renaming it means changing each of
    // those calls too.
    Invocable("InterpolateScaleFovBack", &CameraBehaviour::InterpolateScaleFovBack);
}

void CameraBehaviour::FindCameraParts() {
    CameraTransform = &GetTransform();
    // Each part is looked up only while its handle is empty, which lets OnCreate and OnStart both
    // call this. A camera on the rig or below it wins over the main camera.
    if (m_Camera.IsEmpty()) {
        ry::Camera* camera = GetGameObject().GetComponentInChildren<ry::Camera>(true);
        if (!camera)
            camera = ry::Camera::Main();
        m_Camera = ry::Ref<ry::Camera>(camera);
    }
    if (Animation.IsEmpty())
        if (ry::Camera* camera = m_Camera.Get())
            Animation = ry::Ref<ry::Animation>(camera->GetComponent<ry::Animation>());
    if (ParentAnimation.IsEmpty())
        ParentAnimation = ry::Ref<ry::Animation>(GetComponent<ry::Animation>());
}

void CameraBehaviour::OnCreate() {
    MonoSingleton<CameraBehaviour>::OnCreate();
    // Out of a teleport the camera is placed anew behind the hero.
    CombatEvents::HeroTeleported.Connect(this, [this](const HeroTeleportedEvent& e) {
        if (Instance() == this)
            Activate(e.CameraPosition, e.LookAt);
    });
    // A finishing strike slows the fight and narrows the view, then both come back.
    CombatEvents::FinishingStrike.Connect(this, [this](const FinishingStrikeEvent& e) {
        if (Instance() != this)
            return;
        // Both requests cancel a pending return, so the Invoke has to come after them. A second
        // strike during the slow motion therefore starts the wait anew.
        InterpolateTimeScale(e.TimeScale, e.TimeScaleTime);
        InterpolateFov(e.Fov, e.FovTime);
        Invoke("InterpolateScaleFovBack", e.BackAfter);
    });
    FindCameraParts();
}

void CameraBehaviour::OnStart() {
    FindCameraParts();
    DisabledTime = 0.0f;
    if (ry::GameObject* target = Target.Get()) {
        Offset = ry::Ref<CameraOffsetBehaviour>(target->GetComponent<CameraOffsetBehaviour>());
        TargetTransform = ry::Ref<ry::Transform>(&target->GetTransform());
        if (Offset.IsEmpty())
            ry::Log::Error("CAMERA: '" + GetTransform().Path() + "' follows '" + target->Name() +
                           "', which has no CameraOffsetBehaviour");
    } else {
        ry::Log::Error("CAMERA: '" + GetTransform().Path() + "' has no Target to follow");
    }
    FovStart = 0.0f;
    FovCameraEnd = 0.0f;
    CurrentFovTime = 0.0f;
    FovTime = 0.0f;
    // The zoom's way back ends at BaseFov, so the camera's own view is taken here. Without a
    // camera the designer's value stays.
    if (ry::Camera* camera = MainCamera())
        BaseFov = camera->fieldOfView;
    CurrentCameraFov = BaseFov;
    FovCameraOk = true;
    TimeScaleCurrent = 1.0f;
    ShiftOk = true;
}

// Falls back to the main camera when the cached one is gone; the result can still be null, so
// callers test it.
ry::Camera* CameraBehaviour::MainCamera() const {
    if (ry::Camera* camera = m_Camera.Get())
        return camera;
    return ry::Camera::Main();
}

void CameraBehaviour::OnAfterUpdate() {
    Follow();
    UpdateSloMotion();
    UpdateFov();
}

// m_OwnsTimeScale stays true after a blend has finished, so a scale resting at 0.25 is put back
// too. A scale that differs from the last one written here belongs to someone else and is kept.
void CameraBehaviour::OnDestroy() {
    // A level that ends in slow motion must not hand it on to the next scene.
    if (m_OwnsTimeScale && ry::Runtime::HasCurrent() && ry::Time::TimeScale() == m_WrittenTimeScale)
        ry::Time::SetTimeScale(1.0f);
    MonoSingleton<CameraBehaviour>::OnDestroy();
}

// ---- follow ---------------------------------------------------------------------------------

bool CameraBehaviour::IsFollowSuspended() const {
    // A 2 s clip started at level time 10 sets 12, and the follow resumes once the time has passed
    // 12. Equality counts as suspended, so a DisabledTime of 0 also holds the follow at level time
    // 0.
    return DisabledTime >= ry::Time::TimeSinceLevelLoad();
}

ry::Vector3 CameraBehaviour::DesiredPosition() const {
    if (const CameraOffsetBehaviour* offset = Offset.Get())
        return offset->GetCameraPosition();
    return GetTransform().Position();
}

ry::Vector3 CameraBehaviour::LookDirection(const ry::Vector3& rigPosition) const {
    const ry::Transform* target = TargetTransform.Get();
    if (!target)
        return GetTransform().Forward();
    const ry::Vector3 heading = Horizontal(GetTransform().Forward());
    // With the hero at the origin, the rig at (0, 7.2, -3.6) and heading (0, 0, 1), the direction
    // before normalising is (0, -7.2, 4.3).
    return ry::Math::Normalized(kLookBeyond * heading + target->Position() - rigPosition);
}

void CameraBehaviour::Follow() {
    if (IsFollowSuspended())
        return;
    if (Offset.IsEmpty() || TargetTransform.IsEmpty())
        return;
    ry::Transform& rig = GetTransform();
    // The share of the remaining way covered this frame: about 0.067 at 60 frames per second. The
    // clamp makes a frame of 0.25 s or longer land on the target instead of overshooting it.
    const float a = ry::Math::Clamp01(kFollowRate * ry::Time::DeltaTime());
    const ry::Vector3 current = rig.Position();
    const ry::Vector3 position = current + (DesiredPosition() - current) * a;
    rig.SetPosition(position);
    // Aims from the position just set, not from the old one, so the turn fits where the rig now
    // stands.
    const ry::Vector3 look = LookDirection(position);
    const ry::Vector3 forward = rig.Forward();
    const ry::Vector3 turned = forward + (look - forward) * a;
    // Opposite directions can cancel out (a = 0.5 gives zero), which leaves no direction to build
    // a rotation from; the rig then keeps its rotation.
    if (ry::Math::SqrMagnitude(turned) > ry::Math::Epsilon * ry::Math::Epsilon)
        rig.SetRotation(ry::Math::LookRotation(turned));
}

// Ignores a suspension and leaves DisabledTime as it is, so a camera clip still holds the follow
// afterwards.
void CameraBehaviour::Reset() {
    if (Offset.IsEmpty() || TargetTransform.IsEmpty())
        return;
    ry::Transform& rig = GetTransform();
    const ry::Vector3 position = DesiredPosition();
    rig.SetPosition(position);
    const ry::Vector3 look = LookDirection(position);
    if (ry::Math::SqrMagnitude(look) > 0.0f)
        rig.SetRotation(ry::Math::LookRotation(look));
}

void CameraBehaviour::Activate(const ry::Vector3& pos, const ry::Vector3& lookAt) {
    DisabledTime = 0.0f;
    ry::Transform& rig = GetTransform();
    rig.SetPosition(pos);
    // When lookAt equals pos there is no direction to turn to, and the rotation stays as it was.
    const ry::Vector3 look = ry::Math::Normalized(lookAt - pos);
    if (ry::Math::SqrMagnitude(look) > 0.0f)
        rig.SetRotation(ry::Math::LookRotation(look));
}

// ---- camera clips ---------------------------------------------------------------------------

void CameraBehaviour::PlayCameraAnim(const std::string& animName, bool overrideBehaviour, bool /*fade*/) {
    ry::Animation* player = ParentAnimation.Get();
    if (!player || !player->HasClip(animName))
        return;
    if (overrideBehaviour) {
        StartRoutine(FadeInOutAndCameraPlay(animName));
        return;
    }
    player->GetState(animName)->SetBlendMode(ry::AnimationBlendMode::Blend);
    player->CrossFade(animName, kClipFade);
}

// Takes the name by value because the routine outlives the caller's string. The player is fetched
// and tested again after the wait, since it may have gone in the meantime; the follow keeps
// running during that wait.
ry::Routine CameraBehaviour::FadeInOutAndCameraPlay(std::string animName) {
    co_await ry::WaitSeconds(kStartDelay);
    ry::Animation* player = ParentAnimation.Get();
    if (!player || !player->HasClip(animName))
        co_return;
    ry::AnimationState* state = player->GetState(animName);
    state->SetBlendMode(ry::AnimationBlendMode::Blend);
    player->CrossFade(animName, kClipFade);
    // The follow waits until the clip is over, then eases back from wherever it left the rig.
    DisabledTime = ry::Time::TimeSinceLevelLoad() + state->Length();
}

void CameraBehaviour::PlayShake(const char* clipName) {
    ry::Animation* player = Animation.Get();
    if (!player || !player->HasClip(clipName))
        return;
    player->GetState(clipName)->SetBlendMode(ry::AnimationBlendMode::Blend);
    // Rewound first so that a shake asked for again while it plays starts from its beginning.
    player->Rewind(clipName);
    player->Play(clipName);
}

void CameraBehaviour::ComboShake(int comboLevel) {
    // Guards the index into the three clip names.
    if (comboLevel < 0 || comboLevel > 2) {
        ry::Log::Error("CAMERA: no combo shake for level " + std::to_string(comboLevel));
        return;
    }
    PlayShake(kShakeCombo[comboLevel]);
}

void CameraBehaviour::BigInjuryShake() {
    PlayShake(kShakeInjury);
}

// ---- slow motion and zoom ------------------------------------------------------------------

void CameraBehaviour::InterpolateTimeScale(float newTimeScale, float inTime) {
    if (!std::isfinite(newTimeScale) || !std::isfinite(inTime)) {
        ry::Log::Error("CAMERA: time scale request ignored (not a number)");
        return;
    }
    // A return left over from an earlier request would otherwise cut this one short.
    CancelInvoke("InterpolateScaleFovBack");
    CurrentShiftTime = 0.0f;
    ShiftTime = inTime > 0.0f ? inTime : 0.0f;
    // Starting from the present scale lets a request made in the middle of a blend go on without a
    // jump.
    TimeScaleStart = ry::Time::TimeScale();
    TimeScaleEnd = newTimeScale > 0.0f ? newTimeScale : 0.0f;
    ShiftOk = false;
    m_OwnsTimeScale = true;
    // Seeded with the present scale, or the first UpdateSloMotion could take it for someone else's
    // and drop the request.
    m_WrittenTimeScale = TimeScaleStart;
}

void CameraBehaviour::InterpolateFov(float newFov, float inTime) {
    if (!std::isfinite(newFov) || !std::isfinite(inTime)) {
        ry::Log::Error("CAMERA: field-of-view request ignored (not a number)");
        return;
    }
    CancelInvoke("InterpolateScaleFovBack");
    CurrentFovTime = 0.0f;
    FovTime = inTime > 0.0f ? inTime : 0.0f;
    // Keeps the angle strictly between 0 and 180 degrees, as a perspective view needs.
    FovCameraEnd = ry::Math::Clamp(newFov, 1.0f, 179.0f);
    if (const ry::Camera* camera = MainCamera())
        CurrentCameraFov = camera->fieldOfView;
    FovStart = CurrentCameraFov;
    FovCameraOk = false;
}

// Aims at BaseFov and not at the view before the last zoom, so overlapping strikes still end at
// the normal view.
void CameraBehaviour::InterpolateScaleFovBack() {
    CancelInvoke("InterpolateScaleFovBack");
    InterpolateTimeScale(1.0f, kReturnTime);
    InterpolateFov(BaseFov, kReturnTime);
}

void CameraBehaviour::InterpolateBlur(float /*newBlur*/, float /*inTime*/) {}

void CameraBehaviour::UpdateSloMotion() {
    if (ShiftOk)
        return;  // nothing asked: the time scale is not ours to write
    if (ry::Time::TimeScale() != m_WrittenTimeScale) {
        // Someone else (pause, the bow state) set the time scale: their word stands.
        ShiftOk = true;
        m_OwnsTimeScale = false;
        TimeScaleCurrent = ry::Time::TimeScale();
        return;
    }
    CurrentShiftTime += ry::Time::UnscaledDeltaTime();
    if (CurrentShiftTime >= ShiftTime) {
        CurrentShiftTime = ShiftTime;
        ShiftOk = true;
    }
    // From 1 to 0.25 over 0.5 s, 0.2 s in: t is 0.4 and the scale 0.7. A zero duration skips the
    // division and reaches the end value in one step.
    const float t = ShiftTime > 0.0f ? CurrentShiftTime / ShiftTime : 1.0f;
    TimeScaleCurrent = ry::Math::Lerp(TimeScaleStart, TimeScaleEnd, t);
    ry::Time::SetTimeScale(TimeScaleCurrent);
    // Read back from the engine, so the exact comparison in the next frame holds even if the
    // engine adjusted the value.
    m_WrittenTimeScale = ry::Time::TimeScale();
}

void CameraBehaviour::UpdateFov() {
    if (FovCameraOk)
        return;
    // Unlike the time scale there is no check for other writers: until the blend ends, it
    // overwrites a field of view set elsewhere.
    CurrentFovTime += ry::Time::UnscaledDeltaTime();
    if (CurrentFovTime >= FovTime) {
        CurrentFovTime = FovTime;
        FovCameraOk = true;
    }
    const float t = FovTime > 0.0f ? CurrentFovTime / FovTime : 1.0f;
    CurrentCameraFov = ry::Math::Lerp(FovStart, FovCameraEnd, t);
    if (ry::Camera* camera = MainCamera())
        camera->fieldOfView = CurrentCameraFov;
}

}  // namespace game
