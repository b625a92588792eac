/*
 * Turns the two buttons into GameStart::Begin calls that name the same scene and differ in the
 * label and game type they pass.
 */
#include "game/ui/dojoPanelCtrl.h"

#include "game/ui/GameStart.h"

namespace game {

void dojoPanelCtrl::OnCreate() {
    Invocable("OnContinueBtnDown", &dojoPanelCtrl::OnContinueBtnDown);
    Invocable("OnStartBtnDown", &dojoPanelCtrl::OnStartBtnDown);
}

void dojoPanelCtrl::OnContinueBtnDown() {
    GameStart::Begin(*this, "继续游戏", GameType::DT_Continue, "dojo");
}

void dojoPanelCtrl::OnStartBtnDown() {
    GameStart::Begin(*this, "开始道场模式", GameType::DT_NewGame, "dojo");
}

}  // namespace game
