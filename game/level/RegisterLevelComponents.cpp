#include "game/level/RegisterLevelComponents.h"

#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "game/agent/Agent.h"
#include "game/level/BreakableObject.h"
#include "game/level/SpawnPointEnemy.h"
#include "game/level/SpawnPointPlayer.h"
#include "game/level/SpawnZone.h"
#include "game/level/Teleport.h"
#include "game/level/TriggerObject.h"

namespace game {

void RegisterLevelComponents() {
    static bool done = false;
    if (done)
        return;
    done = true;
    ry::ComponentRegistry::Register<SpawnZone>("SpawnZone");
    ry::ComponentRegistry::Register<SpawnPoint>("SpawnPoint");
    ry::ComponentRegistry::Register<SpawnPointEnemy>("SpawnPointEnemy");
    ry::ComponentRegistry::Register<SpawnPointPlayer>("SpawnPointPlayer");
    ry::ComponentRegistry::Register<BreakableObject>("BreakableObject");
    ry::ComponentRegistry::Register<TriggerObject>("TriggerObject");
    ry::ComponentRegistry::Register<Teleport>("Teleport");
}

}  // namespace game
