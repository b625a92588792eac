/*
 * Leads the back button and OnBack through one handler to the pause panel. Both ends of that
 * switch are menu panels, so the game remains paused afterwards.
 */
#include "game/ui/UISettingPanel.h"

#include "game/audio/UISoundManager.h"
#include "game/ui/UIPanelManager.h"

namespace game {

void UISettingPanel::OnInit() {
    id = UIPanelID::ID_SettingPanel;
    showMode = UIShowMode::M_HideAll;
    SetIsAlwaysAbove(true);
    BackBtn = BindButton("BackBtn", &UISettingPanel::OnBackBtnDown);
}

void UISettingPanel::OnBackBtnDown() {
    UISoundManager::Play(MusicType::MT_MenuBtn);
    UIPanelManager::SwitchPanel(UIPanelID::ID_SettingPanel, UIPanelID::ID_StopPanel);
}

}  // namespace game
