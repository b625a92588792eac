/*
 * Sets up the pause panel's buttons and carries out their choices: two swap this panel for another
 * through the manager, while leaving hides it and then loads the menu scene.
 */
#include "game/ui/UIStopPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/audio/UISoundManager.h"
#include "game/ui/UIPanelManager.h"

namespace game {

void UIStopPanel::OnInit() {
    id = UIPanelID::ID_StopPanel;
    showMode = UIShowMode::M_HideAll;
    SetIsAlwaysAbove(true);
    LeaveGameBtn = BindButton("LeaveGame", &UIStopPanel::OnLeaveGameBtnDown);
    // A null result ends the setup, so the order matters: without "LeaveGame" the other two
    // buttons are not bound either.
    if (!LeaveGameBtn)
        return;
    SettingBtn = BindButton("SettingGame", &UIStopPanel::OnSettingBtnDown);
    if (!SettingBtn)
        return;
    BackToGameBtn = BindButton("BackToGame", &UIStopPanel::OnBackToGameBtnDown);
}

void UIStopPanel::OnLeaveGameBtnDown() {
    UISoundManager::Play(MusicType::MT_MenuBtn);
    // Hiding the pause panel unfreezes the game, so the menu does not start frozen.
    if (UIPanelManager* manager = UIPanelManager::Instance())
        manager->HideUIPanel(UIPanelID::ID_StopPanel);
    ry::SceneManager::LoadScene("MainMenu");
}

void UIStopPanel::OnSettingBtnDown() {
    UISoundManager::Play(MusicType::MT_MenuBtn);
    UIPanelManager* manager = UIPanelManager::Instance();
    // Asked before the switch because SwitchPanel also hides the pause panel; if the settings
    // cannot be shown, this panel stays up and only a log line appears.
    if (!manager || !manager->CanShow(UIPanelID::ID_SettingPanel)) {
        ry::Log::Info("暂未开放");
        return;
    }
    UIPanelManager::SwitchPanel(UIPanelID::ID_StopPanel, UIPanelID::ID_SettingPanel);
}

void UIStopPanel::OnBackToGameBtnDown() {
    UISoundManager::Play(MusicType::MT_MenuBtn);
    UIPanelManager::SwitchPanel(UIPanelID::ID_StopPanel, UIPanelID::ID_MainPanel);
}

}  // namespace game
