// LayoutGroup: lines up the active children of its element in a row (or a column) in child order,
// each at its own size (sizeDelta), `spacing` apart, inside the padding, the whole row placed by
// childAlignment. It drives the children's anchors and anchored positions at every layout, so
// children added or removed at run time (the HUD's combo icons) fall into place.
//
//   { "type": "HorizontalLayoutGroup", "spacing": 8, "childAlignment": "MiddleCenter" }
//
// Children on plain transforms and children being destroyed are left out.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/LayoutAxis.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/UiGeometry.h"

namespace ry {

class RectTransform;

class LayoutGroup : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    const char* TypeName() const override { return "LayoutGroup"; }

    LayoutAxis Axis() const { return m_axis; }
    void SetAxis(LayoutAxis axis) { UiChanges::Set(m_axis, axis); }
    float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing) { UiChanges::Set(m_spacing, spacing); }
    // left, right, top, bottom (canvas units)
    Vector4 Padding() const { return m_padding; }
    void SetPadding(const Vector4& padding) { UiChanges::Set(m_padding, padding); }
    TextAnchor ChildAlignment() const { return m_childAlignment; }
    void SetChildAlignment(TextAnchor a) { UiChanges::Set(m_childAlignment, a); }

    // Places the children inside the element's laid-out rectangle (called by the UI system).
    void Arrange(RectTransform& element, const UiGeometry& geometry) const;

    template <class F>
    void Fields(F& f) {
        f("axis", m_axis);
        f("spacing", m_spacing);
        f("padding", m_padding);
        f("childAlignment", m_childAlignment);
    }

protected:
    LayoutAxis m_axis = LayoutAxis::Horizontal;
    float m_spacing = 0.0f;
    Vector4 m_padding{0.0f};
    TextAnchor m_childAlignment = TextAnchor::MiddleCenter;
};

}  // namespace ry
