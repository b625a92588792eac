/*
 * Makes IAPButton known to the component registry under that name.
 */
#include "engine/content/ComponentRegistry.h"
#include "engine/services/IAPButton.h"

namespace ry {

void RegisterServiceComponents() {
    ComponentRegistry::Register<IAPButton>("IAPButton");
}

}  // namespace ry
