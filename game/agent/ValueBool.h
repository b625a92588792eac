// ValueBool: a world-state value holding a boolean.
#pragma once

#include "game/agent/Value.h"

namespace game {

class ValueBool : public Value {
public:
    explicit ValueBool(bool value) : Bool(value) {}
    std::string ToString() const override { return Bool ? "True" : "False"; }

    bool Bool = false;
};

}  // namespace game
