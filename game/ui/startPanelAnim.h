// startPanelAnim: the start screen's title and selection panel sliding in together (MoveInto: title anchored x -350,
// panel 0) and out (MoveOut: -875 and 1100). Up and Down arrows do the same as its two moves (for testing menus at a
// desk); every move takes 0.2 s.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace game {

class startPanelAnim : public ry::Component {
public:
    static constexpr float kMoveTime = 0.2f;
    ry::Ref<ry::RectTransform> title;
    ry::Ref<ry::RectTransform> selectPanel;

    template <class F>
    void Fields(F& f) {
        f("title", title);
        f("selectPanel", selectPanel);
    }

    void MoveInto();
    void MoveOut();

    void OnCreate() override;
    void OnUpdate() override;
    const char* TypeName() const override { return "startPanelAnim"; }
};

}  // namespace game
