/*
 * Turns named calls from menu content into requests to UISoundManager. OnCreate publishes the
 * methods by name, each method asks for one fixed sound, and OnStart asks for the configured ones.
 */
#include "game/audio/MainMenuMusicCtrl.h"

#include "game/audio/UISoundManager.h"

namespace game {

void MainMenuMusicCtrl::OnCreate() {
    // The strings are what content calls by, so their spelling has to match exactly, including the
    // odd capitals in PlaymenuBtn and PLaySubMenuIn.
    Invocable("PlayMainMenuBtn", &MainMenuMusicCtrl::PlayMainMenuBtn);
    Invocable("PlayMainMenuIn", &MainMenuMusicCtrl::PlayMainMenuIn);
    Invocable("PlayMainMenuOut", &MainMenuMusicCtrl::PlayMainMenuOut);
    Invocable("PlaymenuBtn", &MainMenuMusicCtrl::PlaymenuBtn);
    Invocable("PLaySubMenuIn", &MainMenuMusicCtrl::PLaySubMenuIn);
    Invocable("PlaySubMenuOut", &MainMenuMusicCtrl::PlaySubMenuOut);
}

void MainMenuMusicCtrl::OnStart() {
    // Sounds are requested in list order; an empty list requests none, and a repeated entry is
    // requested again.
    for (MusicType type : PlayOnStart)
        UISoundManager::Play(type);
}

void MainMenuMusicCtrl::PlayMainMenuBtn() {
    UISoundManager::Play(MusicType::MT_MainmenuBtn);
}
void MainMenuMusicCtrl::PlayMainMenuIn() {
    UISoundManager::Play(MusicType::MT_MainmenuIn);
}
void MainMenuMusicCtrl::PlayMainMenuOut() {
    UISoundManager::Play(MusicType::MT_MainmenuOut);
}
void MainMenuMusicCtrl::PlaymenuBtn() {
    UISoundManager::Play(MusicType::MT_MenuBtn);
}
void MainMenuMusicCtrl::PLaySubMenuIn() {
    UISoundManager::Play(MusicType::MT_SubmenuIn);
}
void MainMenuMusicCtrl::PlaySubMenuOut() {
    UISoundManager::Play(MusicType::MT_SubmenuOut);
}

}  // namespace game
