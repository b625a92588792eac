// TouchControlsOff: a scene without the hero (a menu, a front-end screen) places this to switch
// the on-screen stick and attack buttons off while the scene runs; they come back when it goes.
//
//   { "name": "NoFightControls", "components": [ { "type": "TouchControlsOff" } ] }
#pragma once

#include "engine/core/Component.h"

namespace ry {

class TouchControlsOff : public Component {
public:
    template <class F>
    void Fields(F&) {}

    void OnEnable() override;
    void OnDisable() override;
    const char* TypeName() const override { return "TouchControlsOff"; }
};

}  // namespace ry
