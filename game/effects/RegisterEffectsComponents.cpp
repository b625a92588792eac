/*
 * Maps two type names to their component classes; each string equals what the class's TypeName
 * returns, so keep both in step.
 */
#include "game/effects/RegisterEffectsComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/effects/BloodFadeOut.h"
#include "game/effects/CombatEffectsManager.h"

namespace game {

void RegisterEffectsComponents() {
    ry::ComponentRegistry::Register<CombatEffectsManager>("CombatEffectsManager");
    ry::ComponentRegistry::Register<BloodFadeOut>("BloodFadeOut");
}

}  // namespace game
