// helpPanelAnim: the help panel sliding in (MoveBack, anchored x 0) and away to the left (MoveAway, -4300). Up and Down
// arrows do the same as its two moves (for testing menus at a desk); every move takes 0.2 s.
#pragma once

#include "engine/core/Component.h"

namespace game {

class helpPanelAnim : public ry::Component {
public:
    static constexpr float kMoveTime = 0.2f;

    void MoveBack();
    void MoveAway();

    void OnCreate() override;
    void OnUpdate() override;
    const char* TypeName() const override { return "helpPanelAnim"; }
};

}  // namespace game
