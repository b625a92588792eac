#include "engine/content/ComponentRegistry.h"

namespace ry {

void RegisterAnimationComponents() {}

}  // namespace ry
