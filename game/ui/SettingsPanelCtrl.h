// SettingsPanelCtrl: the controls of the settings panel, in a level (with UISettingPanel, opened
// from the pause panel) and in the main menu (opened by a menu button with Open): music and effects
// volumes by tenths with - and + buttons, fullscreen and vsync toggles. Changes are saved at once.
// In the menu its "BackBtn" closes it; in a level the panel's own back button returns to pause.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class SettingsPanelCtrl : public ry::Component {
public:
    static constexpr float kVolumeStep = 0.1f;

    SettingsPanelCtrl();

    ry::Ref<ry::Slider> MusicBar;
    ry::Ref<ry::Slider> EffectsBar;
    ry::Ref<ry::Text> MusicValue;  // "80%"
    ry::Ref<ry::Text> EffectsValue;
    ry::Ref<ry::Text> FullscreenValue;  // "On" / "Off"
    ry::Ref<ry::Text> VsyncValue;

    template <class F>
    void Fields(F& f) {
        f("MusicBar", MusicBar);
        f("EffectsBar", EffectsBar);
        f("MusicValue", MusicValue);
        f("EffectsValue", EffectsValue);
        f("FullscreenValue", FullscreenValue);
        f("VsyncValue", VsyncValue);
    }

    void MusicDown();
    void MusicUp();
    void EffectsDown();
    void EffectsUp();
    void ToggleFullscreen();
    void ToggleVsync();
    void Open();   // the menu's settings button
    void Close();  // back in the menu

    // Shows the saved settings on the controls.
    void Refresh();

    void OnCreate() override;
    void OnEnable() override;
    const char* TypeName() const override { return "SettingsPanelCtrl"; }
};

}  // namespace game
