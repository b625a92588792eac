/*
 * Slides the bar's own element vertically, on a call to a registered move or on an arrow key
 * polled each frame.
 */
#include "game/ui/toolBarAnim.h"

#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// The anchored-x (or y) slide of the component's own element.
void Slide(ry::Component& owner, bool alongX, float to, float time) {
    auto* rect = dynamic_cast<ry::RectTransform*>(&owner.GetTransform());
    // Without a RectTransform there is no anchored position, so the bar stays where it is.
    if (!rect)
        return;
    if (alongX)
        ry::Tween::AnchorPosX(*rect, to, time).SetLink(owner);
    else
        ry::Tween::AnchorPosY(*rect, to, time).SetLink(owner);
}

}  // namespace

void toolBarAnim::OnCreate() {
    Invocable("MoveAway", &toolBarAnim::MoveAway);
    Invocable("MoveBack", &toolBarAnim::MoveBack);
}

void toolBarAnim::OnUpdate() {
    // Up hides the bar here, whereas in backBtnAnim and helpPanelAnim it brings the element in.
    if (ry::Input::GetKeyDown(ry::Key::UpArrow))
        MoveAway();
    if (ry::Input::GetKeyDown(ry::Key::DownArrow))
        MoveBack();
}

void toolBarAnim::MoveAway() {
    // Passing false for alongX selects the y tween; the absolute target makes repeated calls
    // harmless to the resting position.
    Slide(*this, false, -120.0f, kMoveTime);
}

void toolBarAnim::MoveBack() {
    Slide(*this, false, -1.0f, kMoveTime);
}

}  // namespace game
