/*
 * Slides the help panel's own element along x, driven by name through the registered moves or by
 * the arrow keys checked each frame.
 */
#include "game/ui/helpPanelAnim.h"

#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// The anchored-x (or y) slide of the component's own element.
void Slide(ry::Component& owner, bool alongX, float to, float time) {
    // The cast finds the UI kind of transform; without it there is no anchored position to animate
    // and the call ends quietly.
    auto* rect = dynamic_cast<ry::RectTransform*>(&owner.GetTransform());
    if (!rect)
        return;
    if (alongX)
        ry::Tween::AnchorPosX(*rect, to, time).SetLink(owner);
    else
        ry::Tween::AnchorPosY(*rect, to, time).SetLink(owner);
}

}  // namespace

void helpPanelAnim::OnCreate() {
    Invocable("MoveBack", &helpPanelAnim::MoveBack);
    Invocable("MoveAway", &helpPanelAnim::MoveAway);
}

void helpPanelAnim::OnUpdate() {
    if (ry::Input::GetKeyDown(ry::Key::UpArrow))
        MoveBack();
    if (ry::Input::GetKeyDown(ry::Key::DownArrow))
        MoveAway();
}

void helpPanelAnim::MoveBack() {
    Slide(*this, true, 0.0f, kMoveTime);
}

void helpPanelAnim::MoveAway() {
    // An absolute target, so a second MoveAway leaves the panel at -4300 rather than doubling the
    // distance.
    Slide(*this, true, -4300.0f, kMoveTime);
}

}  // namespace game
