// Canvas: the root of a screen-space overlay UI. Its elements are laid out against the window; with
// ScaleWithScreenSize (the default) the layout is designed at a reference resolution and scaled by
//   scale = 2 ^ lerp(log2(window.w / ref.w), log2(window.h / ref.h), matchWidthOrHeight)
// so a HUD made for 1280x720 fills other window shapes sensibly (match 0: width decides, 1: height).
// Root canvases draw in sortingOrder, then in the order they were enabled; a canvas inside another
// canvas is part of its parent's drawing.
//
//   { "type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 0 }
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/CanvasScaleMode.h"
#include "engine/ui/UiChanges.h"

namespace ry {

class Canvas : public Component {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    const char* TypeName() const override { return "Canvas"; }

    CanvasScaleMode ScaleMode() const { return m_scaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { UiChanges::Set(m_scaleMode, mode); }
    Vector2 ReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(const Vector2& r);
    float MatchWidthOrHeight() const { return m_matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m);
    float ConstantScaleFactor() const { return m_scaleFactor; }
    void SetConstantScaleFactor(float s);
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { UiChanges::Set(m_sortingOrder, order); }

    // Window pixels per canvas unit for a window of this size.
    float ComputeScale(const Vector2& windowSize) const;
    // From the last layout.
    float ScaleFactor() const { return m_lastScale; }
    Vector2 SizeInCanvasUnits() const { return m_lastSize; }

    template <class F>
    void Fields(F& f) {
        f("scaleMode", m_scaleMode);
        f("referenceResolution", m_referenceResolution);
        f("matchWidthOrHeight", m_matchWidthOrHeight);
        f("scaleFactor", m_scaleFactor);
        f("sortingOrder", m_sortingOrder);
    }

private:
    friend class UiSystem;
    void CheckSettings();

    CanvasScaleMode m_scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 m_referenceResolution{1280.0f, 720.0f};
    float m_matchWidthOrHeight = 0.5f;
    float m_scaleFactor = 1.0f;  // ConstantPixelSize only
    int m_sortingOrder = 0;
    uint64_t m_enableSequence = 0;  // ties between equal sorting orders
    float m_lastScale = 1.0f;
    Vector2 m_lastSize{0.0f, 0.0f};
};

}  // namespace ry
