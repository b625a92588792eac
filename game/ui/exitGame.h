// exitGame: the quit button. It asks nothing: the saved progress is made durable and the program
// ends after the frame.
#pragma once

#include "engine/core/Component.h"

namespace game {

class exitGame : public ry::Component {
public:
    void ExitBtnDown();

    void OnCreate() override;
    const char* TypeName() const override { return "exitGame"; }
};

}  // namespace game
