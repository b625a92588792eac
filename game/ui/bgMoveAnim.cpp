/*
 * Tweens the backdrop's own transform: once at start, then on each move, whether called by its
 * registered name or by an arrow key.
 */
#include "game/ui/bgMoveAnim.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"

namespace game {

void bgMoveAnim::OnCreate() {
    Invocable("MoveAway", &bgMoveAnim::MoveAway);
    Invocable("MoveBack", &bgMoveAnim::MoveBack);
}

void bgMoveAnim::OnStart() {
    // Only y is tweened here; x and scale keep their scene values until the first move.
    ry::Tween::MoveY(GetTransform(), 1.0f, kMoveTime).SetEase(ry::Ease::InBack);
}

void bgMoveAnim::OnUpdate() {
    if (ry::Input::GetKeyDown(ry::Key::UpArrow))
        MoveAway();
    if (ry::Input::GetKeyDown(ry::Key::DownArrow))
        MoveBack();
}

void bgMoveAnim::MoveAway() {
    ry::Transform& t = GetTransform();
    // Both moves drive the same x, y and scale over the same time, so each fully replaces the
    // other's pose.
    ry::Tween::MoveX(t, 2.0f, kMoveTime);
    ry::Tween::MoveY(t, 2.0f, kMoveTime);
    ry::Tween::ScaleUniform(t, 4.0f, kMoveTime);
}

void bgMoveAnim::MoveBack() {
    ry::Transform& t = GetTransform();
    ry::Tween::MoveX(t, 0.0f, kMoveTime);
    ry::Tween::MoveY(t, 1.0f, kMoveTime);
    ry::Tween::ScaleUniform(t, 8.0f, kMoveTime);
}

}  // namespace game
