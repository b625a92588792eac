/*
 * Starts short anchored-x tweens on the button's own element, either through the two moves
 * registered by name or from the arrow keys polled each frame.
 */
#include "game/ui/backBtnAnim.h"

#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// The anchored-x (or y) slide of the component's own element.
void Slide(ry::Component& owner, bool alongX, float to, float time) {
    auto* rect = dynamic_cast<ry::RectTransform*>(&owner.GetTransform());
    // Anchored positions belong to RectTransform, so on a plain transform the move does nothing.
    if (!rect)
        return;
    if (alongX)
        ry::Tween::AnchorPosX(*rect, to, time).SetLink(owner);
    else
        ry::Tween::AnchorPosY(*rect, to, time).SetLink(owner);
}

}  // namespace

void backBtnAnim::OnCreate() {
    Invocable("MoveBack", &backBtnAnim::MoveBack);
    Invocable("MoveAway", &backBtnAnim::MoveAway);
}

void backBtnAnim::OnUpdate() {
    if (ry::Input::GetKeyDown(ry::Key::UpArrow))
        MoveBack();
    if (ry::Input::GetKeyDown(ry::Key::DownArrow))
        MoveAway();
}

void backBtnAnim::MoveBack() {
    // The target is absolute: a repeated call heads for 455 again instead of shifting the button
    // further.
    Slide(*this, true, 455.0f, kMoveTime);
}

void backBtnAnim::MoveAway() {
    Slide(*this, true, 825.0f, kMoveTime);
}

}  // namespace game
