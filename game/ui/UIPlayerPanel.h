// UIPlayerPanel: the hero panel of a level, closed by "CancelBtn" (back to the main panel).
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/UIBasePanel.h"

namespace game {

class UIPlayerPanel : public UIBasePanel {
public:
    ry::Ref<ry::GameObject> CancelBtn;

    void OnInit() override;
    void OnBack() override { OnCanCelBtnDown(); }
    void OnCanCelBtnDown();
    const char* TypeName() const override { return "UIPlayerPanel"; }
};

}  // namespace game
