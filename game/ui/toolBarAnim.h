// toolBarAnim: the tool bar sliding down out of sight (MoveAway, anchored y -120) and back (MoveBack, -1). Up and Down
// arrows do the same as its two moves (for testing menus at a desk); every move takes 0.2 s.
#pragma once

#include "engine/core/Component.h"

namespace game {

class toolBarAnim : public ry::Component {
public:
    static constexpr float kMoveTime = 0.2f;

    void MoveAway();
    void MoveBack();

    void OnCreate() override;
    void OnUpdate() override;
    const char* TypeName() const override { return "toolBarAnim"; }
};

}  // namespace game
