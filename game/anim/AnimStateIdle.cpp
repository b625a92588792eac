#include "game/anim/AnimStateIdle.h"

#include "engine/animation/Animation.h"
#include "game/agent/Agent.h"
#include "game/anim/AnimSet.h"
#include "game/anim/AnimStateMath.h"

namespace game {

namespace {

constexpr float kIdleFade = 0.2f;
constexpr float kWeaponFade = 0.1f;
constexpr float kShowDoneAt = 0.8f;  // of the show clip's length
constexpr float kHideDoneAt = 0.9f;  // of the hide clip's length

}  // namespace

void AnimStateIdle::Initialize(const ActionRef& action) {
    BlackBoard& bb = Owner->BlackBoard;
    bb.MotionType = E_MotionType::None;
    bb.MoveDir = ry::Math::Zero();
    bb.Speed = 0.0f;
    // A weapon show routed here from another state starts at once.
    if (ActionHandle<ActionWeaponShow> show = action.As<ActionWeaponShow>()) {
        StartWeaponAction(std::move(show));
        return;
    }
    if (!WeaponAction)
        PlayIdle();
}

bool AnimStateIdle::HandleNewAction(const ActionRef& action) {
    ActionHandle<ActionWeaponShow> show = action.As<ActionWeaponShow>();
    if (!show)
        return false;
    StartWeaponAction(std::move(show));
    return true;
}

void AnimStateIdle::StartWeaponAction(ActionHandle<ActionWeaponShow> action) {
    // A newer show or hide replaces one still playing.
    if (WeaponAction)
        WeaponAction->SetSuccess();
    AnimSet* set = Owner->AnimSet.Get();
    const E_WeaponType weapon = Owner->BlackBoard.WeaponSelected;
    const std::string_view clip =
        set ? (action->Show ? set->GetShowWeaponAnim(weapon) : set->GetHideWeaponAnim(weapon)) : std::string_view();
    const float doneAt = action->Show ? kShowDoneAt : kHideDoneAt;
    TimeToFinishWeaponAction = AnimStateMath::Now() + doneAt * AnimStateMath::ClipLength(*AnimEngine, clip);
    if (!clip.empty())
        CrossFade(clip, kWeaponFade);
    WeaponAction = std::move(action);
}

void AnimStateIdle::Update() {
    if (WeaponAction && TimeToFinishWeaponAction < AnimStateMath::Now()) {
        WeaponAction->SetSuccess();
        WeaponAction = nullptr;
        PlayIdle();
    }
}

void AnimStateIdle::OnDeactivate() {
    // Leaving idle ends a show or hide still playing; the next idle starts afresh.
    if (WeaponAction) {
        WeaponAction->SetSuccess();
        WeaponAction = nullptr;
    }
}

void AnimStateIdle::PlayIdle() {
    AnimSet* set = Owner->AnimSet.Get();
    if (!set)
        return;
    const BlackBoard& bb = Owner->BlackBoard;
    const std::string_view clip = set->GetIdleAnim(bb.WeaponSelected, bb.WeaponState);
    if (!clip.empty())
        CrossFade(clip, kIdleFade);
}

}  // namespace game
