// bgMoveAnim: the menu's 3D backdrop: it drops into place on its first frame (world y to 1, InBack), pulls back and up
// for a sub-menu (MoveAway: x 2, y 2, scale 4) and returns (MoveBack: x 0, y 1, scale 8). Up and Down arrows do the
// same as its two moves (for testing menus at a desk); every move takes 0.2 s.
#pragma once

#include "engine/core/Component.h"

namespace game {

class bgMoveAnim : public ry::Component {
public:
    static constexpr float kMoveTime = 0.2f;

    void MoveAway();
    void MoveBack();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    const char* TypeName() const override { return "bgMoveAnim"; }
};

}  // namespace game
