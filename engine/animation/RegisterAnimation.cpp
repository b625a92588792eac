/*
 * Puts the Animation type into the component registry under "Animation".
 */
#include "engine/animation/Animation.h"
#include "engine/content/ComponentRegistry.h"

namespace ry {

void RegisterAnimationComponents() {
    ComponentRegistry::Register<Animation>("Animation");
}

}  // namespace ry
