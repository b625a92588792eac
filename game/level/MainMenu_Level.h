// MainMenu_Level: a level button of a world map or list (a menu control, kept with the level flow
// because it records the level played in GlobalValue). On its first frame it shows whether its
// level is open (`Locked` marker on: reached) and done (`FinishObj` on, the lock picture white);
// a click shows an interstitial ad when one is loaded and, with a life left, spends it, records
// the world and level played and fades into `loadscene`.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace game {

class MainMenu_Level : public ry::Component {
public:
    int worldNumber = 1;
    int levelNumber = 1;
    std::string loadscene;
    ry::Ref<ry::GameObject> Locked;  // carries an image
    ry::Ref<ry::GameObject> FinishObj;
    float duration = 1.0f;
    ry::Color color{0.0f, 0.0f, 0.0f, 1.0f};

    template <class F>
    void Fields(F& f) {
        f("worldNumber", worldNumber);
        f("levelNumber", levelNumber);
        f("loadscene", loadscene);
        f("Locked", Locked);
        f("FinishObj", FinishObj);
        f("duration", duration);
        f("color", color);
    }

    void LoadScene();

    void OnCreate() override;
    void OnStart() override;
    const char* TypeName() const override { return "MainMenu_Level"; }
};

}  // namespace game
