#include "engine/content/ComponentRegistry.h"

namespace ry {

void RegisterRenderComponents() {}

}  // namespace ry
