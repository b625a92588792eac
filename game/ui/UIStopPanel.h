// UIStopPanel: the pause panel of a level: "BackToGame" resumes, "LeaveGame" goes to "MainMenu",
// "SettingGame" opens the settings panel. The game is frozen while it shows.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/UIBasePanel.h"

namespace game {

class UIStopPanel : public UIBasePanel {
public:
    ry::Ref<ry::GameObject> LeaveGameBtn;
    ry::Ref<ry::GameObject> SettingBtn;
    ry::Ref<ry::GameObject> BackToGameBtn;

    void OnInit() override;
    void OnBack() override { OnBackToGameBtnDown(); }
    void OnLeaveGameBtnDown();
    void OnSettingBtnDown();
    void OnBackToGameBtnDown();
    const char* TypeName() const override { return "UIStopPanel"; }
};

}  // namespace game
