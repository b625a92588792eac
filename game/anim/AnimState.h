// AnimState: the base of every animation state (idle, move, go to, attack, block, injury, death...),
// one object per kind of behaviour and per character, created by the character's state machine.
//
// Contract with the machine (AnimFSM):
//   OnActivate(action)   the machine makes the state current; `action` caused the switch, or is
//                        empty when the state starts by itself. Base: SetFinished(false), then
//                        Initialize(action), where concrete states read and keep their action.
//   Update()             every frame while current.
//   HandleNewAction(a)   every new action is offered first; true means the state dealt with it
//                        (took it over, or marked it failed or succeeded) and no switch happens.
//   Release()            before the machine switches away because of a new action (then
//                        OnDeactivate). A state ends its own run with SetFinished(true) or
//                        Release(); the machine then switches at its next update.
// States mark their actions E_SUCCESS or E_FAILED; the base class never touches actions. A state
// keeps its action in a counted handle and lets go of it when it is done (OnDeactivate), which is
// what returns the action to its pool.
//
// The helpers move the body through the character controller along the ground, probe the ground
// (physics layer 10, mask 1024), cross-fade clips and show the sword trail and dust of attack moves.
#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/CollisionFlags.h"
#include "game/agent/ActionHandle.h"

namespace ry {
class Animation;
class Transform;
}  // namespace ry

namespace game {

class Agent;
class AnimAttackData;

class AnimState {
public:
    static constexpr int kGroundLayerMask = 1024;  // physics layer 10, the ground of the scenes

    AnimState(ry::Animation& animEngine, Agent& owner);
    virtual ~AnimState() = default;
    AnimState(const AnimState&) = delete;
    AnimState& operator=(const AnimState&) = delete;

    virtual void OnActivate(const ActionRef& action);
    virtual void OnDeactivate() {}
    virtual void Release();
    virtual bool HandleNewAction(const ActionRef& action);
    virtual void Update() {}
    virtual bool IsFinished() const { return m_Finished; }
    virtual void SetFinished(bool finished) { m_Finished = finished; }

    // Timed routine that shows the dust of an attack move: fades the dust's "_TintColor" from 1 to
    // 0 at 3 per second while its "Anim_Dust" clip plays at speed 2, then switches the dust off.
    // Started (on the owning agent) by the trail routine.
    static ry::Routine ShowTrailDust(ry::Ref<AnimAttackData> data);

protected:
    virtual void Initialize(const ActionRef& /*action*/) {}

    // Moves the character by `displacement` (already scaled by the frame time) along the ground.
    // Accepted only when the controller ends on ground and, unless `slide`, touched no wall;
    // otherwise the character is put back where it was and false is returned.
    bool Move(const ry::Vector3& displacement, bool slide);
    // A more lenient move: accepted when the controller touched anything, or when ground lies
    // within 3 units below the new position; otherwise undone.
    bool MoveEx(const ry::Vector3& displacement);
    // Places the character on the ground below finalPos (a ray from 1 unit above, 5 units down);
    // false, and nothing moved, when there is no ground there.
    bool MoveTo(const ry::Vector3& finalPos);
    // Is there ground below pos (the same ray as MoveTo)?
    bool IsGroundThere(const ry::Vector3& pos) const;
    // Cross-fades to `clip`; a clip that is already playing restarts through a queued cross-fade
    // to a fresh copy of it that starts at once.
    void CrossFade(std::string_view clip, float fadeInTime);
    // Blends `clip` towards full weight without fading the others out.
    void Blend(std::string_view clip, float fadeInTime);
    // Timed routine that shows the sword trail of an attack move (start it on the owning agent):
    // places the trail at the character, shows it at full "_TintColor" alpha, starts the dust after
    // dustDelay, waits delay - dustDelay, fades at `speed` per second and switches it off at 0.
    // `critical` is not used.
    ry::Routine ShowTrail(AnimAttackData* data, float speed, float delay, bool critical, float dustDelay);

    ry::Animation* AnimEngine = nullptr;
    Agent* Owner = nullptr;
    ry::Transform* Placement = nullptr;      // the owner's node
    ry::Transform* RootPlacement = nullptr;  // the child "root" of the owner's node, or null

private:
    static ry::Routine ShowTrailRoutine(ry::Ref<Agent> owner, ry::Ref<AnimAttackData> data, float speed, float delay,
                                        float dustDelay);
    // Lifts by up x frame time, then moves the controller by displacement plus 9 x frame time of
    // gravity; false (nothing moved) when the owner has no controller.
    bool LiftAndMove(const ry::Vector3& displacement, ry::CollisionFlags& flags);

    bool m_Finished = true;
    bool m_ReportedNoController = false;
};

}  // namespace game
