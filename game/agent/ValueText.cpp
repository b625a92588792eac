#include "game/agent/ValueText.h"

#include "engine/core/CharConv.h"

namespace game {

std::string FloatText(float value) {
    char buffer[32];
    const auto result = ry::FloatToChars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string VectorText(const ry::Vector3& value) {
    // Appended piece by piece: g++ 12 misreads the inlined insert of "(" + text at -O2 as an
    // overlapping copy and warns in release builds.
    std::string text;
    text.reserve(64);
    text += '(';
    text += FloatText(value.x);
    text += ", ";
    text += FloatText(value.y);
    text += ", ";
    text += FloatText(value.z);
    text += ')';
    return text;
}

}  // namespace game
