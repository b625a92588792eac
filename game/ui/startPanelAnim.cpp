/*
 * Moves two referenced elements together rather than the component's own, on a call by registered
 * name or an arrow key.
 */
#include "game/ui/startPanelAnim.h"

#include "engine/input/Input.h"
#include "engine/tween/Tween.h"

namespace game {

namespace {

void Slide(ry::Component& owner, ry::RectTransform* rect, float x) {
    // Each reference is checked separately, so an unset title does not keep the selection panel
    // from sliding.
    if (rect)
        ry::Tween::AnchorPosX(*rect, x, startPanelAnim::kMoveTime).SetLink(owner);
}

}  // namespace

void startPanelAnim::OnCreate() {
    Invocable("MoveInto", &startPanelAnim::MoveInto);
    Invocable("MoveOut", &startPanelAnim::MoveOut);
}

void startPanelAnim::OnUpdate() {
    if (ry::Input::GetKeyDown(ry::Key::UpArrow))
        MoveInto();
    if (ry::Input::GetKeyDown(ry::Key::DownArrow))
        MoveOut();
}

void startPanelAnim::MoveInto() {
    Slide(*this, title.Get(), -350.0f);
    Slide(*this, selectPanel.Get(), 0.0f);
}

void startPanelAnim::MoveOut() {
    // The two part in opposite directions: from the shown pose the title goes left by 525 and the
    // panel right by 1100.
    Slide(*this, title.Get(), -875.0f);
    Slide(*this, selectPanel.Get(), 1100.0f);
}

}  // namespace game
