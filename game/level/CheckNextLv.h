// CheckNextLv: offers Finish() to scene events and buttons: the unlock rule of a won level
// (without the quest counters the winning spawn zone also writes).
#pragma once

#include "engine/core/Component.h"

namespace game {

class CheckNextLv : public ry::Component {
public:
    CheckNextLv();
    void Finish();
    const char* TypeName() const override { return "CheckNextLv"; }
};

}  // namespace game
