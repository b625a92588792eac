/*
 * Maps a panel identifier to its template's resource path. The switch has no default, so a
 * compiler that warns about unhandled enumerators can point out a new panel without a path.
 */
#include "game/ui/UITemplatePath.h"

namespace game {

const char* UITemplatePath::PathOf(UIPanelID id) {
    switch (id) {
        case UIPanelID::ID_MainPanel:
            return "Prefabs/UIPanelPrefabs/MainPanel";
        case UIPanelID::ID_PlayerPanel:
            return "Prefabs/UIPanelPrefabs/PlayerPanel";
        case UIPanelID::ID_StopPanel:
            return "Prefabs/UIPanelPrefabs/StopPanel";
        case UIPanelID::ID_SettingPanel:  // the settings the pause panel offers
            return "Prefabs/UIPanelPrefabs/SettingPanel";
        case UIPanelID::ID_None:
            break;
    }
    return nullptr;
}

}  // namespace game
