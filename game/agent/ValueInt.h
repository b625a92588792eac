// ValueInt: a world-state value holding a 32-bit integer.
#pragma once

#include <cstdint>
#include <string>

#include "game/agent/Value.h"

namespace game {

class ValueInt : public Value {
public:
    explicit ValueInt(int32_t value) : Int(value) {}
    std::string ToString() const override { return std::to_string(Int); }

    int32_t Int = 0;
};

}  // namespace game
