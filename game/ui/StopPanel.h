// StopPanel: the simple pause of a scene without the panel framework: OpenStopPanel shows the
// pause panel object and freezes the game, ResumeGame lets it run and hides the panel, BackMenu
// lets it run and fades to "MainMenu" opened on its main panel ("Menu" = 1).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace game {

class StopPanel : public ry::Component {
public:
    ry::Ref<ry::GameObject> StopPanels;
    float duration = 1.0f;
    ry::Color color{0.0f, 0.0f, 0.0f, 1.0f};

    template <class F>
    void Fields(F& f) {
        f("StopPanels", StopPanels);
        f("duration", duration);
        f("color", color);
    }

    void OpenStopPanel();
    void ResumeGame();
    void BackMenu();

    void OnCreate() override;
    const char* TypeName() const override { return "StopPanel"; }
};

}  // namespace game
