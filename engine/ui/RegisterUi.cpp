#include "engine/content/ComponentRegistry.h"

namespace ry {

void RegisterUiComponents() {}

}  // namespace ry
