/*
 * Drives the settings panel: each button handler clicks, changes one value through GameSettings,
 * then redraws the whole panel from the saved settings. The panel keeps no copy of any value, so
 * it shows what was really stored after clamping and rounding. Bars and labels are optional; a
 * missing one is skipped.
 */
#include "game/ui/SettingsPanelCtrl.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/UISoundManager.h"
#include "game/ui/GameSettings.h"
#include "game/ui/UISettingPanel.h"
#include "game/ui/UIUtils.h"

namespace game {
namespace {

void ShowVolume(ry::Slider* bar, ry::Text* value, float volume) {
    if (bar)
        bar->SetValue(volume);
    // Rounded rather than cut, so a float just below a whole percent does not lose one: 0.7 shows
    // as "70%".
    if (value)
        value->SetText(std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + "%");
}

void ShowSwitch(ry::Text* value, bool on) {
    if (value)
        value->SetText(on ? "On" : "Off");
}

void Click() {
    UISoundManager::Play(MusicType::MT_MenuBtn);
}

}  // namespace

// Offered from the start: the menu's settings button opens the panel while it is still switched
// off, before it was ever created.
SettingsPanelCtrl::SettingsPanelCtrl() {
    Invocable("MusicDown", &SettingsPanelCtrl::MusicDown);
    Invocable("MusicUp", &SettingsPanelCtrl::MusicUp);
    Invocable("EffectsDown", &SettingsPanelCtrl::EffectsDown);
    Invocable("EffectsUp", &SettingsPanelCtrl::EffectsUp);
    Invocable("ToggleFullscreen", &SettingsPanelCtrl::ToggleFullscreen);
    Invocable("ToggleVsync", &SettingsPanelCtrl::ToggleVsync);
    Invocable("Open", &SettingsPanelCtrl::Open);
    Invocable("Close", &SettingsPanelCtrl::Close);
}

// Wires the child named "BackBtn" to Close. If that child or its Button is missing, the panel can
// still be closed through the "Close" operation.
void SettingsPanelCtrl::OnCreate() {
    // Outside a level's panel framework the back button closes the panel itself.
    if (GetGameObject().GetComponent<UISettingPanel>())
        return;
    if (ry::Transform* back = UIUtils::findChild(&GetTransform(), "BackBtn"))
        if (ry::Button* button = back->GetGameObject().GetComponent<ry::Button>()) {
            // The button holds the listener, so it captures a Ref and tests it on each press
            // instead of keeping a raw `this`.
            ry::Ref<SettingsPanelCtrl> self(this);
            button->AddListener([self] {
                if (self)
                    self->Close();
            });
        }
}

void SettingsPanelCtrl::OnEnable() {
    Refresh();
}

void SettingsPanelCtrl::Refresh() {
    ShowVolume(MusicBar.Get(), MusicValue.Get(), GameSettings::MusicVolume());
    ShowVolume(EffectsBar.Get(), EffectsValue.Get(), GameSettings::EffectsVolume());
    ShowSwitch(FullscreenValue.Get(), GameSettings::Fullscreen());
    ShowSwitch(VsyncValue.Get(), GameSettings::Vsync());
}

// The ends need no check here because the setter clamps: a step down from 0 stays at 0. The setter
// also rounds to tenths, so a step under 0.05 would never move the volume: 0.8 - 0.04 rounds back
// to 0.8.
void SettingsPanelCtrl::MusicDown() {
    Click();
    GameSettings::SetMusicVolume(GameSettings::MusicVolume() - kVolumeStep);
    Refresh();
}

void SettingsPanelCtrl::MusicUp() {
    Click();
    GameSettings::SetMusicVolume(GameSettings::MusicVolume() + kVolumeStep);
    Refresh();
}

void SettingsPanelCtrl::EffectsDown() {
    Click();
    GameSettings::SetEffectsVolume(GameSettings::EffectsVolume() - kVolumeStep);
    Refresh();
}

void SettingsPanelCtrl::EffectsUp() {
    Click();
    GameSettings::SetEffectsVolume(GameSettings::EffectsVolume() + kVolumeStep);
    Refresh();
}

// Flips the saved value, not the window's actual state; if the two ever differ, the saved one
// decides.
void SettingsPanelCtrl::ToggleFullscreen() {
    Click();
    GameSettings::SetFullscreen(!GameSettings::Fullscreen());
    Refresh();
}

void SettingsPanelCtrl::ToggleVsync() {
    Click();
    GameSettings::SetVsync(!GameSettings::Vsync());
    Refresh();
}

// Refreshes explicitly as well as in OnEnable, so the values are current even if the panel was
// already active.
void SettingsPanelCtrl::Open() {
    Click();
    GetGameObject().SetActive(true);
    Refresh();
}

void SettingsPanelCtrl::Close() {
    Click();
    GetGameObject().SetActive(false);
}

}  // namespace game
