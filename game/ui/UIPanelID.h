// UIPanelID: the in-level panels the panel manager knows.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

// Serves as the key of the panel manager's dictionaries. ID_None is what a panel holds until its
// OnInit sets its own, and the table below pairs each value with its name.
enum class UIPanelID : int32_t {
    ID_None = 0,
    ID_MainPanel = 1,
    ID_PlayerPanel = 2,
    ID_SettingPanel = 3,
    ID_StopPanel = 4,
};

}  // namespace game

RY_ENUM_NAMES(game::UIPanelID, {game::UIPanelID::ID_None, "ID_None"}, {game::UIPanelID::ID_MainPanel, "ID_MainPanel"},
              {game::UIPanelID::ID_PlayerPanel, "ID_PlayerPanel"},
              {game::UIPanelID::ID_SettingPanel, "ID_SettingPanel"}, {game::UIPanelID::ID_StopPanel, "ID_StopPanel"});
