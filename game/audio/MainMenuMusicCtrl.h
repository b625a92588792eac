// MainMenuMusicCtrl: one operation per menu sound, for the menu screens to bind to their buttons
// and slide animations ("onClick": {"target": "@Sounds", "call": "PlaymenuBtn"}). Each asks the
// scene's UISoundManager for its sound. The sounds listed in PlayOnStart (the menu's background
// music) are asked for on its first frame.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/agent/MusicType.h"

namespace game {

class MainMenuMusicCtrl : public ry::Component {
public:
    std::vector<MusicType> PlayOnStart;

    template <class F>
    void Fields(F& f) {
        f("PlayOnStart", PlayOnStart);
    }

    void PlayMainMenuBtn();
    void PlayMainMenuIn();
    void PlayMainMenuOut();
    void PlaymenuBtn();
    void PLaySubMenuIn();
    void PlaySubMenuOut();

    void OnCreate() override;
    void OnStart() override;
    const char* TypeName() const override { return "MainMenuMusicCtrl"; }
};

}  // namespace game
