/*
 * Ties each level component class to the name under which the content loader knows it. A static
 * flag makes the whole list run once, so later calls return without registering anything. A new
 * component needs its header included here and a line in the list.
 */
#include "game/level/RegisterLevelComponents.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "game/agent/Agent.h"
#include "game/level/BreakableObject.h"
#include "game/level/CheckNextLv.h"
#include "game/level/GameController.h"
#include "game/level/LevelManager.h"
#include "game/level/LoadNextLevel.h"
#include "game/level/MainMenu_Level.h"
#include "game/level/PadLock.h"
#include "game/level/PlayerTrainingGround.h"
#include "game/level/RotateObject.h"
#include "game/level/ScaleAnimationOnObject.h"
#include "game/level/SpawnPointEnemy.h"
#include "game/level/SpawnPointPlayer.h"
#include "game/level/SpawnZone.h"
#include "game/level/Teleport.h"
#include "game/level/TriggerBedna.h"
#include "game/level/TriggerBridge.h"
#include "game/level/TriggerCamera.h"
#include "game/level/TriggerCameraShowSomething.h"
#include "game/level/TriggerLift.h"
#include "game/level/TriggerMusic.h"
#include "game/level/TriggerObject.h"
#include "game/level/TriggerShowAssets.h"
#include "game/level/TriggerTocna.h"
#include "game/level/TriggerVrata.h"
#include "game/level/moveRandom.h"

namespace game {

void RegisterLevelComponents() {
    // Keeps its value between calls, which is what makes a repeated call harmless to the registry.
    static bool done = false;
    if (done)
        return;
    // Set before the list runs, so a nested call would return at once as well.
    done = true;
    // The type argument and the string are separate: renaming a class does not rename its entry,
    // and content that uses the old string depends on it staying as it is.
    ry::ComponentRegistry::Register<SpawnZone>("SpawnZone");
    ry::ComponentRegistry::Register<PlayerTrainingGround>("PlayerTrainingGround");
    // No header of this name is included; the type comes in through one of the other headers.
    ry::ComponentRegistry::Register<SpawnPoint>("SpawnPoint");
    ry::ComponentRegistry::Register<SpawnPointEnemy>("SpawnPointEnemy");
    ry::ComponentRegistry::Register<SpawnPointPlayer>("SpawnPointPlayer");
    // The string equals what BreakableObject::TypeName returns; keep the two in step.
    ry::ComponentRegistry::Register<BreakableObject>("BreakableObject");
    ry::ComponentRegistry::Register<TriggerObject>("TriggerObject");
    ry::ComponentRegistry::Register<Teleport>("Teleport");
    ry::ComponentRegistry::Register<CheckNextLv>("CheckNextLv");
    ry::ComponentRegistry::Register<GameController>("GameController");
    ry::ComponentRegistry::Register<LevelManager>("LevelManager");
    ry::ComponentRegistry::Register<LoadNextLevel>("LoadNextLevel");
    ry::ComponentRegistry::Register<MainMenu_Level>("MainMenu_Level");
    // PadLock.h only forward-declares the animation and audio types its fields use; the engine
    // headers included above complete them.
    ry::ComponentRegistry::Register<PadLock>("PadLock");
    ry::ComponentRegistry::Register<RotateObject>("RotateObject");
    ry::ComponentRegistry::Register<ScaleAnimationOnObject>("ScaleAnimationOnObject");
    ry::ComponentRegistry::Register<TriggerBedna>("TriggerBedna");
    ry::ComponentRegistry::Register<TriggerBridge>("TriggerBridge");
    ry::ComponentRegistry::Register<TriggerCamera>("TriggerCamera");
    ry::ComponentRegistry::Register<TriggerCameraShowSomething>("TriggerCameraShowSomething");
    ry::ComponentRegistry::Register<TriggerLift>("TriggerLift");
    ry::ComponentRegistry::Register<TriggerMusic>("TriggerMusic");
    ry::ComponentRegistry::Register<TriggerShowAssets>("TriggerShowAssets");
    ry::ComponentRegistry::Register<TriggerTocna>("TriggerTocna");
    ry::ComponentRegistry::Register<TriggerVrata>("TriggerVrata");
    // Registered with a lower-case first letter, exactly as the class is spelled.
    ry::ComponentRegistry::Register<moveRandom>("moveRandom");
}

}  // namespace game
