/*
 * Enters the enemy brains, the arrow and its manager, and the two hazards into the engine's
 * component registry, each under a text name.
 */
#include "game/enemies/RegisterEnemiesComponents.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/ComponentRegistry.h"
#include "game/enemies/Arrow.h"
#include "game/enemies/ArrowManager.h"
#include "game/enemies/ComponentEnemyArcher.h"
#include "game/enemies/ComponentEnemyDoubleSowrdman.h"
#include "game/enemies/ComponentEnemyPeasant.h"
#include "game/enemies/ComponentEnemySowrdman.h"
#include "game/enemies/DamageObject.h"
#include "game/enemies/JehlyHit.h"

namespace game {

void RegisterEnemiesComponents() {
    // Keeps its value between calls, so only the first call registers and repeated calls change
    // nothing.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The name is separate text, so renaming a class does not change it. For the brains it equals
    // what TypeName() returns, odd spelling included; keep both in step.
    ry::ComponentRegistry::Register<ComponentEnemySowrdman>("ComponentEnemySowrdman");
    ry::ComponentRegistry::Register<ComponentEnemyPeasant>("ComponentEnemyPeasant");
    ry::ComponentRegistry::Register<ComponentEnemyDoubleSowrdman>("ComponentEnemyDoubleSowrdman");
    ry::ComponentRegistry::Register<ComponentEnemyArcher>("ComponentEnemyArcher");
    ry::ComponentRegistry::Register<ArrowManager>("ArrowManager");
    ry::ComponentRegistry::Register<Arrow>("Arrow");
    ry::ComponentRegistry::Register<DamageObject>("DamageObject");
    ry::ComponentRegistry::Register<JehlyHit>("JehlyHit");
}

}  // namespace game
