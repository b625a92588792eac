// CameraBehaviour: the game camera's controller, on the camera rig (the object the follow moves; the
// main camera is the rig or a child of it). After all frame updates it eases the rig towards the
// hero's camera position (CameraOffsetBehaviour on the hero) and turns it to look just beyond the
// hero. World objects hand the rig to a named camera animation for the clip's length
// (PlayCameraAnim); the teleport puts it down at once (Activate). Critical strikes and finishing
// moves ask for slow motion and a zoom, which the rig blends into the engine's time scale and the
// main camera's field of view and back again:
//
//   auto* cam = CameraBehaviour::Instance();
//   cam->InterpolateTimeScale(0.25f, 0.5f);
//   cam->InterpolateFov(25.0f, 0.5f);
//   cam->Invoke("InterpolateScaleFovBack", 0.7f);
//
// The blends run on unscaled time (a slow-down measured in its own slowed time would drag itself
// out). When something else sets the time scale while a blend runs (the pause panel, the bow state
// putting it back to 1) the blend gives way and leaves it alone; a rig destroyed in slow motion
// puts the time scale back to 1.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/agent/MonoSingleton.h"

namespace ry {
class Animation;
class Camera;
class Transform;
}  // namespace ry

namespace game {

class CameraOffsetBehaviour;

class CameraBehaviour : public MonoSingleton<CameraBehaviour> {
public:
    static constexpr float kFollowRate = 4.0f;  // a = clamp01(4 x frame time)
    static constexpr float kLookBeyond = 0.7f;  // units beyond the hero along the rig's heading
    static constexpr float kStartDelay = 0.2f;  // seconds before an overriding camera clip starts
    static constexpr float kClipFade = 0.5f;    // cross-fade into a camera clip
    static constexpr float kReturnTime = 0.4f;  // InterpolateScaleFovBack's blend time

    CameraBehaviour();

    // ---- designer fields ----
    ry::Ref<ry::GameObject> Target;  // the hero's object (it carries the CameraOffsetBehaviour)
    float BaseFov = 60.0f;           // overwritten on the first frame by the main camera's field of view

    template <class F>
    void Fields(F& f) {
        f("Target", Target);
        f("BaseFov", BaseFov);
    }

    // ---- parts, found when created / on the first frame ----
    ry::Ref<ry::Animation> Animation;          // the main camera's player: shake clips
    ry::Ref<ry::Animation> ParentAnimation;    // the rig's player: camera animations of world objects
    ry::Ref<CameraOffsetBehaviour> Offset;     // on Target
    ry::Transform* CameraTransform = nullptr;  // the rig
    ry::Ref<ry::Transform> TargetTransform;    // Target's transform

    // ---- state ----
    float DisabledTime = 0.0f;  // level time until which the follow is suspended
    float CurrentFovTime = 0.0f;
    float FovTime = 0.0f;
    float FovStart = 0.0f;
    float FovCameraEnd = 0.0f;
    float CurrentCameraFov = 60.0f;  // the field of view the rig gives the main camera
    bool FovCameraOk = true;         // no field-of-view request pending
    float CurrentShiftTime = 0.0f;
    float ShiftTime = 0.0f;
    float TimeScaleStart = 1.0f;
    float TimeScaleEnd = 1.0f;
    float TimeScaleCurrent = 1.0f;
    bool ShiftOk = true;  // no time-scale request pending

    // ---- operations ----
    // Plays a camera animation of the rig; nothing when the rig's player has no such clip. With
    // overrideBehaviour the clip starts 0.2 s later and suspends the follow for its length;
    // otherwise it is blended in over 0.5 s while the follow goes on. `fade` is not used.
    void PlayCameraAnim(const std::string& animName, bool overrideBehaviour, bool fade);
    // Shake clips of the main camera: "shakeCombo1".."shakeCombo3" for comboLevel 0..2, "shakeInjury".
    void ComboShake(int comboLevel);
    void BigInjuryShake();
    // Ends any suspension, puts the rig at pos and turns it to look at lookAt.
    void Activate(const ry::Vector3& pos, const ry::Vector3& lookAt);
    // Snaps the rig to its follow position and view direction.
    void Reset();
    // Slow motion and zoom: blend towards the value over inTime seconds (unscaled). Each cancels a
    // pending "InterpolateScaleFovBack".
    void InterpolateTimeScale(float newTimeScale, float inTime);
    void InterpolateFov(float newFov, float inTime);
    // Back to time scale 1 and BaseFov over 0.4 s. Invocable by name ("InterpolateScaleFovBack").
    void InterpolateScaleFovBack();
    void InterpolateBlur(float newBlur, float inTime);  // no blur in this renderer: does nothing
    // One frame of the blends (called after the follow every frame).
    void UpdateFov();
    void UpdateSloMotion();

    bool IsFollowSuspended() const;  // a camera animation holds the rig this frame
    // The rig's follow targets for the hero where it stands now.
    ry::Vector3 DesiredPosition() const;
    ry::Vector3 LookDirection(const ry::Vector3& rigPosition) const;

    void OnCreate() override;
    void OnStart() override;
    void OnAfterUpdate() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "CameraBehaviour"; }

private:
    ry::Routine FadeInOutAndCameraPlay(std::string animName);
    void FindCameraParts();
    void Follow();
    void PlayShake(const char* clipName);
    ry::Camera* MainCamera() const;

    ry::Ref<ry::Camera> m_Camera;     // the camera whose field of view the zoom drives
    float m_WrittenTimeScale = 1.0f;  // the engine time scale this rig last set
    bool m_OwnsTimeScale = false;     // the engine's time scale is ours (a blend ran and was not overridden)
};

}  // namespace game
