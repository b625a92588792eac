// UIMainPanel: the level's main panel over the HUD, with the pause button ("StopBtn") and the hero
// button ("playerBtn"). While it shows, the game runs.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/UIBasePanel.h"

namespace game {

class UIMainPanel : public UIBasePanel {
public:
    ry::Ref<ry::GameObject> stopBtn;
    ry::Ref<ry::GameObject> playerBtn;

    void OnInit() override;
    void OnBack() override { OnStopBtnDown(); }
    bool PausesGame() const override { return false; }

    void OnStopBtnDown();    // pause: the stop panel
    void OnPlayerBtnDown();  // the hero panel
    const char* TypeName() const override { return "UIMainPanel"; }
};

}  // namespace game
