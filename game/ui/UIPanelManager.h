// UIPanelManager: shows and hides the in-level panels. Panels are templates instantiated on first
// show and kept (hidden) for the rest of the scene; showing one applies its show mode to those
// already shown. There is one per level: UIPanelManager::Instance(). When it is created it makes
// its two roots ("UIRootForKeepAbove", then "UIRootForNormal") and shows the main panel.
//
// Pause: while any shown panel is a menu (every panel but the main one) the game is frozen (time
// scale 0; the hero takes no input, nothing simulates) and it runs again once the main panel is
// back; the on-screen controls are off meanwhile. Escape and the gamepad's Start do what the top panel's back or pause
// button does; losing the window's focus opens the pause panel, as on a phone.
//
//   { "name": "UIPanels", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
//     "sizeDelta": [0, 0] }, { "type": "Canvas", "sortingOrder": 10 }, { "type": "UIPanelManager" } ] }
#pragma once

#include <map>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/agent/MonoSingleton.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIPanelID.h"

namespace game {

class UIPanelManager : public MonoSingleton<UIPanelManager> {
public:
    ry::Ref<UIBasePanel> curDisplayUIPanel;                    // shown last
    std::map<UIPanelID, ry::Ref<UIBasePanel>> allUIPanelDict;  // every panel made so far
    std::map<UIPanelID, ry::Ref<UIBasePanel>> showedUIPanelDict;
    ry::Ref<ry::Transform> transUIRoot;
    ry::Ref<ry::Transform> transUIRootForKeepAbove;
    ry::Ref<ry::Transform> transUIRootForNormal;

    void ShowUIPanel(UIPanelID id);
    // Hides a shown panel; one that is not shown is reported and nothing changes.
    void HideUIPanel(UIPanelID id);
    // Hides `from` and shows `to` on the scene's manager (the panels' buttons).
    static void SwitchPanel(UIPanelID from, UIPanelID to);

    bool IsShown(UIPanelID id) const;
    // A panel of this identifier is made or has a template.
    bool CanShow(UIPanelID id) const;
    UIBasePanel* PanelOf(UIPanelID id) const;  // made so far, else null
    bool IsGamePaused() const { return m_GamePaused; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnPause(bool paused) override;
    void OnDestroy() override;
    const char* TypeName() const override { return "UIPanelManager"; }

private:
    void Init();
    ry::Transform* MakeRoot(const char* name);
    UIBasePanel* MakePanel(UIPanelID id);
    void ApplyPause();

    bool m_GamePaused = false;     // the time scale is 0 because of a panel
    bool m_ControlsWereOn = true;  // the on-screen controls before the pause
};

}  // namespace game
