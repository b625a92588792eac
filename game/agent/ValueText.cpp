#include "game/agent/ValueText.h"

#include "engine/core/CharConv.h"

namespace game {

std::string FloatText(float value) {
    char buffer[32];
    const auto result = ry::FloatToChars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string VectorText(const ry::Vector3& value) {
    return "(" + FloatText(value.x) + ", " + FloatText(value.y) + ", " + FloatText(value.z) + ")";
}

}  // namespace game
