// Value: the value a world-state property holds. One subclass per value kind, each with one public
// field (ValueBool, ValueInt, ValueFloat, ValueVector, ValueAgent, ValueEvent, ValueOrder).
#pragma once

#include <string>

namespace game {

class Value {
public:
    virtual ~Value() = default;
    virtual std::string ToString() const = 0;
};

}  // namespace game
