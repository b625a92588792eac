/*
 * Gathers the registration calls of the game's areas into one function, so that the program has a
 * single call to make before it loads a scene. The calls run in the order written and hand back no
 * result. A new area needs its header included here and its call added to the list.
 */
#include "game/RegisterGameComponents.h"

#include "game/agent/RegisterAgentComponents.h"
#include "game/anim/RegisterAnimComponents.h"
#include "game/anim/RegisterAnimStates.h"
#include "game/audio/RegisterAudioComponents.h"
#include "game/camera/RegisterCameraComponents.h"
#include "game/effects/RegisterEffectsComponents.h"
#include "game/enemies/RegisterEnemiesComponents.h"
#include "game/level/RegisterLevelComponents.h"
#include "game/player/RegisterPlayerComponents.h"
#include "game/progress/RegisterProgressComponents.h"
#include "game/ui/RegisterMenuComponents.h"
#include "game/ui/RegisterUiComponents.h"

namespace game {

void RegisterGameComponents() {
    RegisterAgentComponents();
    RegisterAnimComponents();
    RegisterAnimStates();
    RegisterAudioComponents();
    RegisterCameraComponents();
    RegisterEffectsComponents();
    RegisterEnemiesComponents();
    RegisterLevelComponents();
    RegisterPlayerComponents();
    RegisterProgressComponents();
    RegisterMenuComponents();
    RegisterUiComponents();
}

}  // namespace game
