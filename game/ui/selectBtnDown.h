// selectBtnDown: a chapter button; its text is the chapter number, and it opens that chapter's
// story scene ("Comics0" + the number: chapter 1 opens "Comics01").
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class selectBtnDown : public ry::Component {
public:
    ry::Ref<ry::Text> text;

    template <class F>
    void Fields(F& f) {
        f("text", text);
    }

    void OnSelectBtnDown();

    void OnCreate() override;
    const char* TypeName() const override { return "selectBtnDown"; }
};

}  // namespace game
