// Graphic: the base of everything the UI draws (Image, Text). It has a colour (with alpha), a tint
// that buttons multiply in for their pressed and disabled looks, and a raycastTarget flag that decides
// whether it catches pointers (and so blocks what lies below). One graphic per object is drawn.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGeometry.h"

namespace ry {

class RectTransform;

class Graphic : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& c) { UiChanges::Set(m_color, c); }
    float Alpha() const { return m_color.a; }
    void SetAlpha(float a) { UiChanges::Set(m_color.a, a); }
    const Color& Tint() const { return m_tint; }
    void SetTint(const Color& c) { UiChanges::Set(m_tint, c); }
    // Colour times tint: what is drawn.
    Color DrawColor() const;
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { UiChanges::Set(m_raycastTarget, on); }

    // The element's RectTransform; null when the object has a plain Transform (it then fills its parent).
    RectTransform* GetRectTransform() const;

    // Appends this graphic's quads for its laid-out element (called by the UI system).
    virtual void BuildQuads(const UiGeometry& geometry, UiDrawList& out) = 0;

    template <class F>
    void Fields(F& f) {
        f("color", m_color);
        f("raycastTarget", m_raycastTarget);
    }

protected:
    Color m_color = Color::White();
    Color m_tint = Color::White();
    bool m_raycastTarget = true;
};

}  // namespace ry
