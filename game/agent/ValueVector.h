// ValueVector: a world-state value holding a vector.
#pragma once

#include "engine/math/Math.h"
#include "game/agent/Value.h"
#include "game/agent/ValueText.h"

namespace game {

class ValueVector : public Value {
public:
    explicit ValueVector(const ry::Vector3& value) : Vector(value) {}
    std::string ToString() const override { return VectorText(Vector); }

    ry::Vector3 Vector{0.0f, 0.0f, 0.0f};
};

}  // namespace game
