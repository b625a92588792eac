/*
 * Moves from one screen to another on a button press. A scene name takes precedence, and `show`
 * and `hide` are then left untouched.
 */
#include "game/ui/ScreenLink.h"

#include "game/audio/UISoundManager.h"
#include "game/ui/Transition.h"

namespace game {

void ScreenLink::OnCreate() {
    Invocable("Go", &ScreenLink::Go);
}

void ScreenLink::Go() {
    UISoundManager::Play(MusicType::MT_MenuBtn);
    UISoundManager::Play(back ? MusicType::MT_SubmenuOut : MusicType::MT_SubmenuIn);
    if (!scene.empty()) {
        Transition::LoadLevel(scene, duration, ry::Color{0.0f, 0.0f, 0.0f, 1.0f});
        return;
    }
    // Hiding comes first, so an object set as both ends up shown.
    if (ry::GameObject* o = hide.Get())
        o->SetActive(false);
    if (ry::GameObject* o = show.Get())
        o->SetActive(true);
}

}  // namespace game
