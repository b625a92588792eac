// MusicType: key of a menu music or sound entry of the UI sound manager.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

// Zero is a real entry, so a value-initialised key means MT_MenuBackground and there is no value
// for "no sound". In the three In and Out pairs the Out key is the In key plus one: 1 and 2, 5 and
// 6, 7 and 8.
enum class MusicType : int32_t {
    MT_MenuBackground = 0,
    MT_MainmenuIn = 1,
    MT_MainmenuOut = 2,
    MT_MainmenuBtn = 3,
    MT_MenuBtn = 4,
    MT_MenuLogoIn = 5,
    MT_MenuLogoOut = 6,
    MT_SubmenuIn = 7,
    MT_SubmenuOut = 8,
};

}  // namespace game

// The list is kept by hand; a new key needs its pair here.
RY_ENUM_NAMES(game::MusicType, {game::MusicType::MT_MenuBackground, "MT_MenuBackground"},
              {game::MusicType::MT_MainmenuIn, "MT_MainmenuIn"}, {game::MusicType::MT_MainmenuOut, "MT_MainmenuOut"},
              {game::MusicType::MT_MainmenuBtn, "MT_MainmenuBtn"}, {game::MusicType::MT_MenuBtn, "MT_MenuBtn"},
              {game::MusicType::MT_MenuLogoIn, "MT_MenuLogoIn"}, {game::MusicType::MT_MenuLogoOut, "MT_MenuLogoOut"},
              {game::MusicType::MT_SubmenuIn, "MT_SubmenuIn"}, {game::MusicType::MT_SubmenuOut, "MT_SubmenuOut"});
