// UISettingPanel: the settings panel of a level, opened from the pause panel; "BackBtn" returns to
// the pause panel. Its controls are a SettingsPanelCtrl on the same template (the main menu shows
// the same controls).
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/UIBasePanel.h"

namespace game {

class UISettingPanel : public UIBasePanel {
public:
    ry::Ref<ry::GameObject> BackBtn;

    void OnInit() override;
    void OnBack() override { OnBackBtnDown(); }
    void OnBackBtnDown();
    const char* TypeName() const override { return "UISettingPanel"; }
};

}  // namespace game
