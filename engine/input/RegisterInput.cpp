#include "engine/content/ComponentRegistry.h"

namespace ry {

void RegisterInputComponents() {}

}  // namespace ry
