// Text forms of the numbers and vectors that world-state properties and logs print: the shortest
// decimal text that reads back to the same float ("1.5", "0.1", "-3"), and vectors as "(x, y, z)".
#pragma once

#include <string>

#include "engine/math/Math.h"

namespace game {

std::string FloatText(float value);
std::string VectorText(const ry::Vector3& value);

}  // namespace game
