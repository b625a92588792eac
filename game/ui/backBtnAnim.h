// backBtnAnim: the menu's back button sliding in (MoveBack, anchored x 455) and out (MoveAway, 825). Up and Down arrows
// do the same as its two moves (for testing menus at a desk); every move takes 0.2 s.
#pragma once

#include "engine/core/Component.h"

namespace game {

class backBtnAnim : public ry::Component {
public:
    static constexpr float kMoveTime = 0.2f;

    void MoveBack();
    void MoveAway();

    void OnCreate() override;
    void OnUpdate() override;
    const char* TypeName() const override { return "backBtnAnim"; }
};

}  // namespace game
