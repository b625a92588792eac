#include "engine/content/ComponentRegistry.h"

namespace ry {

void RegisterPhysicsComponents() {}

}  // namespace ry
