/*
 * Binds two buttons when the panel is created and turns each press into a click sound and a switch
 * made by the panel manager, which hides this panel before showing the next.
 */
#include "game/ui/UIMainPanel.h"

#include "game/audio/UISoundManager.h"
#include "game/ui/UIPanelManager.h"

namespace game {

void UIMainPanel::OnInit() {
    id = UIPanelID::ID_MainPanel;
    // Showing this panel makes the manager hide whatever else is on show.
    showMode = UIShowMode::M_HideAll;
    SetIsAlwaysAbove(true);
    stopBtn = BindButton("StopBtn", &UIMainPanel::OnStopBtnDown);
    if (!stopBtn)
        return;
    playerBtn = BindButton("playerBtn", &UIMainPanel::OnPlayerBtnDown);
}

void UIMainPanel::OnStopBtnDown() {
    UISoundManager::Play(MusicType::MT_MenuBtn);
    UIPanelManager::SwitchPanel(UIPanelID::ID_MainPanel, UIPanelID::ID_StopPanel);
}

void UIMainPanel::OnPlayerBtnDown() {
    UISoundManager::Play(MusicType::MT_MenuBtn);
    UIPanelManager::SwitchPanel(UIPanelID::ID_MainPanel, UIPanelID::ID_PlayerPanel);
}

}  // namespace game
