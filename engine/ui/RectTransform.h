// RectTransform: the transform of a UI element. Its rectangle is placed inside the parent's rectangle
// by anchors (fractions of the parent, 0..1), a pivot (a fraction of its own rectangle), the anchored
// position (pivot offset from the anchor reference point, canvas units, y up) and the size delta (size
// beyond the anchors' span). Content objects that list a "RectTransform" component are built with one:
//
//   { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
//     "anchoredPosition": [20, -20], "sizeDelta": [300, 40] }
//
// The UI system lays the canvases out (before the renderer, in every frame where something changed)
// and writes the local position of each element from its layout, so Transform readers see it where
// it is drawn. Writing the local position (SetLocalPosition, a parent change, a position tween)
// moves the anchored position by the same amount. The local scale scales the element about its
// pivot; rotation is ignored by the UI.
#pragma once

#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiRect.h"

namespace ry {

class Graphic;
class Canvas;
class LayoutGroup;

class RectTransform : public Transform {
public:
    RectTransform() = default;
    ~RectTransform() override = default;

    // Creates an object with a RectTransform under `parent` (null: a root) in the current runtime.
    static RectTransform* CreateObject(const std::string& name, Transform* parent = nullptr);

    Vector2 AnchorMin() const { return m_anchorMin; }
    Vector2 AnchorMax() const { return m_anchorMax; }
    Vector2 Pivot() const { return m_pivot; }
    Vector2 SizeDelta() const { return m_sizeDelta; }
    Vector2 AnchoredPosition();
    void SetAnchorMin(const Vector2& v) { UiChanges::Set(m_anchorMin, v); }
    void SetAnchorMax(const Vector2& v) { UiChanges::Set(m_anchorMax, v); }
    void SetAnchors(const Vector2& min, const Vector2& max) {
        UiChanges::Set(m_anchorMin, min);
        UiChanges::Set(m_anchorMax, max);
    }
    void SetPivot(const Vector2& v) { UiChanges::Set(m_pivot, v); }
    void SetSizeDelta(const Vector2& v) { UiChanges::Set(m_sizeDelta, v); }
    void SetAnchoredPosition(const Vector2& p);
    // Anchors, pivot and size set so that the element fills its parent exactly.
    void StretchToParent();

    // Results of the last layout: size in canvas units, rectangle in window pixels.
    Vector2 RectSize() const { return {m_geometry.Width(), m_geometry.Height()}; }
    UiRect ScreenRect() const { return m_geometry.WindowRect(); }
    const UiGeometry& Geometry() const { return m_geometry; }
    bool ContainsScreenPoint(const Vector2& windowPoint) const { return ScreenRect().Contains(windowPoint); }
    bool HasLayout() const { return m_laidOut; }

    // The graphic (image or text) drawn for this element, if any.
    Graphic* GetGraphic() const { return m_graphic; }

    const char* TypeName() const override { return "RectTransform"; }

    template <class F>
    void Fields(F& f) {
        f("anchorMin", m_anchorMin);
        f("anchorMax", m_anchorMax);
        f("pivot", m_pivot);
        f("anchoredPosition", m_anchoredPosition);
        f("sizeDelta", m_sizeDelta);
    }

private:
    friend class UiSystem;
    friend class Graphic;
    friend class Canvas;
    friend class LayoutGroup;

    // Folds outside writes of the local position into the anchored position.
    void FoldLocalPosition();
    // Writes the local position the layout computed (pivot in the parent's local space).
    void WriteLaidOutPosition(const Vector2& pivotInParent);
    void WriteRootPose(const Vector3& localPosition, const Vector3& localScale);

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition{0.0f, 0.0f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    Vector3 m_syncedLocal{0.0f, 0.0f, 0.0f};  // the local position that matches m_anchoredPosition
    UiGeometry m_geometry;
    bool m_laidOut = false;
    Graphic* m_graphic = nullptr;          // set by the graphic while it is enabled
    LayoutGroup* m_layoutGroup = nullptr;  // set by the layout group while it is enabled
};

}  // namespace ry
