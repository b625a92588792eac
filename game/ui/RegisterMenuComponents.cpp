#include "game/ui/RegisterMenuComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/ui/PlayerPanelCtrl.h"
#include "game/ui/SettingsPanelCtrl.h"
#include "game/ui/SkillMessageFadeOut.h"
#include "game/ui/TextScaleChange.h"
#include "game/ui/UIMainPanel.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/UIPlayerPanel.h"
#include "game/ui/UISettingPanel.h"
#include "game/ui/UIStopPanel.h"

namespace game {

void RegisterMenuComponents() {
    ry::ComponentRegistry::Register<UIPanelManager>("UIPanelManager");
    ry::ComponentRegistry::Register<UIMainPanel>("UIMainPanel");
    ry::ComponentRegistry::Register<UIPlayerPanel>("UIPlayerPanel");
    ry::ComponentRegistry::Register<UIStopPanel>("UIStopPanel");
    ry::ComponentRegistry::Register<UISettingPanel>("UISettingPanel");
    ry::ComponentRegistry::Register<SettingsPanelCtrl>("SettingsPanelCtrl");
    ry::ComponentRegistry::Register<PlayerPanelCtrl>("PlayerPanelCtrl");
    ry::ComponentRegistry::Register<SkillMessageFadeOut>("SkillMessageFadeOut");
    ry::ComponentRegistry::Register<TextScaleChange>("TextScaleChange");
}

}  // namespace game
