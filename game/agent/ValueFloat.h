// ValueFloat: a world-state value holding a float.
#pragma once

#include "game/agent/Value.h"
#include "game/agent/ValueText.h"

namespace game {

class ValueFloat : public Value {
public:
    explicit ValueFloat(float value) : Float(value) {}
    std::string ToString() const override { return FloatText(Float); }

    float Float = 0.0f;
};

}  // namespace game
