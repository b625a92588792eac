/*
 * Makes the hero panel one that displaces the others when shown, and leads both its button and
 * OnBack through one handler into a switch to the main panel.
 */
#include "game/ui/UIPlayerPanel.h"

#include "game/audio/UISoundManager.h"
#include "game/ui/UIPanelManager.h"

namespace game {

void UIPlayerPanel::OnInit() {
    id = UIPanelID::ID_PlayerPanel;
    showMode = UIShowMode::M_HideAll;
    SetIsAlwaysAbove(true);
    CancelBtn = BindButton("CancelBtn", &UIPlayerPanel::OnCanCelBtnDown);
}

void UIPlayerPanel::OnCanCelBtnDown() {
    UISoundManager::Play(MusicType::MT_MenuBtn);
    UIPanelManager::SwitchPanel(UIPanelID::ID_PlayerPanel, UIPanelID::ID_MainPanel);
}

}  // namespace game
