// HorizontalLayoutGroup: a LayoutGroup that lines its children up left to right.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace ry {

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() { m_axis = LayoutAxis::Horizontal; }
    const char* TypeName() const override { return "HorizontalLayoutGroup"; }
    template <class F>
    void Fields(F& f) {
        f("spacing", m_spacing);
        f("padding", m_padding);
        f("childAlignment", m_childAlignment);
    }
};

}  // namespace ry
