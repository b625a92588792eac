/*
 * Makes the animation component and the animation sets known to the component registry by name.
 */
#include "game/anim/RegisterAnimComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/anim/AnimComponent.h"
#include "game/anim/AnimSetEnemyArcher.h"
#include "game/anim/AnimSetEnemyDoubleSwordsman.h"
#include "game/anim/AnimSetEnemyPeasant.h"
#include "game/anim/AnimSetEnemySwordsMan.h"
#include "game/anim/AnimSetPlayer.h"

namespace game {

void RegisterAnimComponents() {
    // The flag lives across calls, so a repeated call returns without registering anything twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The string is the name a component is registered under, so it has to stay in step with the
    // content that uses it.
    ry::ComponentRegistry::Register<AnimComponent>("AnimComponent");
    ry::ComponentRegistry::Register<AnimSetPlayer>("AnimSetPlayer");
    ry::ComponentRegistry::Register<AnimSetEnemySwordsMan>("AnimSetEnemySwordsMan");
    ry::ComponentRegistry::Register<AnimSetEnemyPeasant>("AnimSetEnemyPeasant");
    ry::ComponentRegistry::Register<AnimSetEnemyArcher>("AnimSetEnemyArcher");
    ry::ComponentRegistry::Register<AnimSetEnemyDoubleSwordsman>("AnimSetEnemyDoubleSwordsman");
}

}  // namespace game
