// SplashScreen: the first-run screen. On a first run it shows the first-run dialog and writes the
// starting values (damage 4, health 3, critical 2, all quest tiers 0, 5 lives); Yes accepts
// (remembered in "IsFirsttime") and fades into NextScreen; No goes on at once without a fade and
// leaves the dialog to show again on the next start. A later run skips the dialog. It lives with
// the other front-end screens, above the saved progress it writes, and fades through Transition.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace game {

class SplashScreen : public ry::Component {
public:
    std::string NextScreen = "SplashScreen";  // the scene to load next
    ry::Ref<ry::GameObject> dialog;           // the first-run dialog, with a Yes and a No button
    float duration = 1.0f;                    // the fade of Yes
    ry::Color color{0.0f, 0.0f, 0.0f, 1.0f};

    SplashScreen();

    template <class F>
    void Fields(F& f) {
        f("NextScreen", NextScreen);
        f("dialog", dialog);
        f("duration", duration);
        f("color", color);
    }

    void Yes();
    void No();

    void OnStart() override;
    const char* TypeName() const override { return "SplashScreen"; }
};

}  // namespace game
