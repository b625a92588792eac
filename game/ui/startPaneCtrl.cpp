/*
 * Forwards each button to GameStart::Begin with its own label and game type.
 */
#include "game/ui/startPaneCtrl.h"

#include "game/ui/GameStart.h"

namespace game {

void startPaneCtrl::OnCreate() {
    Invocable("OnContinueBtnDown", &startPaneCtrl::OnContinueBtnDown);
    Invocable("OnEasyBtnDown", &startPaneCtrl::OnEasyBtnDown);
    Invocable("OnMidBtnDown", &startPaneCtrl::OnMidBtnDown);
    Invocable("OnHardBtnDown", &startPaneCtrl::OnHardBtnDown);
}

void startPaneCtrl::OnContinueBtnDown() {
    // The one call with a fifth argument, a text about reaching the opening comic scene that
    // matches the locally stored progress.
    GameStart::Begin(*this, "继续游戏", GameType::GT_Continue, "", "根据本地存储的游戏进度到达对应关卡开场漫画场景");
}

void startPaneCtrl::OnEasyBtnDown() {
    // The three difficulties name the same scene, so the game type is what carries the choice
    // onwards.
    GameStart::Begin(*this, "简单模式", GameType::GT_Easy, "Comics01");
}

void startPaneCtrl::OnMidBtnDown() {
    GameStart::Begin(*this, "中等模式", GameType::GT_Middle, "Comics01");
}

void startPaneCtrl::OnHardBtnDown() {
    GameStart::Begin(*this, "困难模式", GameType::GT_Hard, "Comics01");
}

}  // namespace game
