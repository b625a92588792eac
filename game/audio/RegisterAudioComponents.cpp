/*
 * Binds two type names to the menu audio component classes, so the content loader can create them
 * by name.
 */
#include "game/audio/RegisterAudioComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/audio/MainMenuMusicCtrl.h"
#include "game/audio/UISoundManager.h"

namespace game {

void RegisterAudioComponents() {
    ry::ComponentRegistry::Register<UISoundManager>("UISoundManager");
    ry::ComponentRegistry::Register<MainMenuMusicCtrl>("MainMenuMusicCtrl");
}

}  // namespace game
