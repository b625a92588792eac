/*
 * Ties the menu and panel component classes to the names content uses for them. A scene entry such
 * as "type": "ScreenLink" is matched against these strings, so they must stay in step with the
 * scene data. A new menu component needs its include and its line here before a scene can name it.
 */
#include "game/ui/RegisterMenuComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/ui/PlayerPanelCtrl.h"
#include "game/ui/ScreenLink.h"
#include "game/ui/SettingsPanelCtrl.h"
#include "game/ui/SkillMessageFadeOut.h"
#include "game/ui/StopPanel.h"
#include "game/ui/TextScaleChange.h"
#include "game/ui/Tutorials.h"
#include "game/ui/UIMainPanel.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/UIPlayerPanel.h"
#include "game/ui/UISettingPanel.h"
#include "game/ui/UIStopPanel.h"
#include "game/ui/backBtnAnim.h"
#include "game/ui/bgMoveAnim.h"
#include "game/ui/dojoPanelCtrl.h"
#include "game/ui/exitGame.h"
#include "game/ui/helpPanelAnim.h"
#include "game/ui/selectBtnDown.h"
#include "game/ui/startPaneCtrl.h"
#include "game/ui/startPanelAnim.h"
#include "game/ui/tipPageCtrl.h"
#include "game/ui/toolBarAnim.h"

namespace game {

// Has no repeat guard of its own, unlike RegisterUiComponents, so a second call would run every
// registration again.
void RegisterMenuComponents() {
    ry::ComponentRegistry::Register<UIPanelManager>("UIPanelManager");
    ry::ComponentRegistry::Register<UIMainPanel>("UIMainPanel");
    ry::ComponentRegistry::Register<UIPlayerPanel>("UIPlayerPanel");
    ry::ComponentRegistry::Register<UIStopPanel>("UIStopPanel");
    ry::ComponentRegistry::Register<UISettingPanel>("UISettingPanel");
    // Separate from UISettingPanel, and the two can sit on one object: SettingsPanelCtrl looks for
    // a UISettingPanel beside it and, if there is one, leaves the back button alone.
    ry::ComponentRegistry::Register<SettingsPanelCtrl>("SettingsPanelCtrl");
    // Not to be confused with UIPlayerPanel above; the names are close, but they select different
    // classes.
    ry::ComponentRegistry::Register<PlayerPanelCtrl>("PlayerPanelCtrl");
    ry::ComponentRegistry::Register<SkillMessageFadeOut>("SkillMessageFadeOut");
    ry::ComponentRegistry::Register<TextScaleChange>("TextScaleChange");
    ry::ComponentRegistry::Register<ScreenLink>("ScreenLink");
    ry::ComponentRegistry::Register<StopPanel>("StopPanel");
    ry::ComponentRegistry::Register<Tutorials>("Tutorials");
    // The lower-case first letters from here on match the class names and are part of the key, so
    // keep the spelling when tidying.
    ry::ComponentRegistry::Register<backBtnAnim>("backBtnAnim");
    ry::ComponentRegistry::Register<bgMoveAnim>("bgMoveAnim");
    ry::ComponentRegistry::Register<dojoPanelCtrl>("dojoPanelCtrl");
    ry::ComponentRegistry::Register<exitGame>("exitGame");
    ry::ComponentRegistry::Register<helpPanelAnim>("helpPanelAnim");
    ry::ComponentRegistry::Register<selectBtnDown>("selectBtnDown");
    ry::ComponentRegistry::Register<startPaneCtrl>("startPaneCtrl");
    ry::ComponentRegistry::Register<startPanelAnim>("startPanelAnim");
    ry::ComponentRegistry::Register<tipPageCtrl>("tipPageCtrl");
    ry::ComponentRegistry::Register<toolBarAnim>("toolBarAnim");
}

}  // namespace game
