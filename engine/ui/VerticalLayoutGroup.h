// VerticalLayoutGroup: a LayoutGroup that stacks its children top to bottom.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace ry {

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() { m_axis = LayoutAxis::Vertical; }
    const char* TypeName() const override { return "VerticalLayoutGroup"; }
    template <class F>
    void Fields(F& f) {
        f("spacing", m_spacing);
        f("padding", m_padding);
        f("childAlignment", m_childAlignment);
    }
};

}  // namespace ry
