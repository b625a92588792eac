// ScreenLink: how the front-end screens reach one another, on a button: Go hides `hide` and shows
// `show` with the sub-menu sound (in or out, as `back` says), or, with a `scene`, fades into that
// scene.
//
//   { "type": "ScreenLink", "show": "@Menu/Chapters", "hide": "@Menu/Start" }  + "onClick" "Go"
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

namespace game {

class ScreenLink : public ry::Component {
public:
    ry::Ref<ry::GameObject> show;
    ry::Ref<ry::GameObject> hide;
    bool back = false;  // the way back: the sub-menu's out sound
    std::string scene;  // another scene instead
    float duration = 0.6f;

    template <class F>
    void Fields(F& f) {
        f("show", show);
        f("hide", hide);
        f("back", back);
        f("scene", scene);
        f("duration", duration);
    }

    void Go();

    void OnCreate() override;
    const char* TypeName() const override { return "ScreenLink"; }
};

}  // namespace game
