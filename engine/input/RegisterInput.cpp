/*
 * Ties the name "TouchControlsOff" to its type in the component registry.
 */
#include "engine/content/ComponentRegistry.h"
#include "engine/input/TouchControlsOff.h"

namespace ry {

void RegisterInputComponents() {
    ComponentRegistry::Register<TouchControlsOff>("TouchControlsOff");
}

}  // namespace ry
