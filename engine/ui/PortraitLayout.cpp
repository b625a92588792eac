/*
 * Swaps a RectTransform between two placements as the screen changes shape. The screen size is
 * compared on enabling and after each update, and Apply runs only when the shape differs from the
 * one last applied. A square screen counts as landscape.
 */
#include "engine/ui/PortraitLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace ry {

void PortraitLayout::OnEnable() {
    OnAfterUpdate();
}

void PortraitLayout::OnAfterUpdate() {
    const UiSystem* ui = Runtime::Current().FindSubsystem<UiSystem>();
    if (!ui)
        return;
    const Vector2 screen = ui->ScreenSize();
    const bool portrait = screen.y > screen.x;
    if (m_applied != (portrait ? Shape::Portrait : Shape::Landscape))
        Apply(portrait);
}

void PortraitLayout::Apply(bool portrait) {
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (!rect) {
        if (m_applied == Shape::Unknown)
            Log::Error("UI: PortraitLayout on '" + GetTransform().Path() + "', which has no RectTransform");
        // Recorded even without a RectTransform, so the error is logged once and not every frame.
        m_applied = portrait ? Shape::Portrait : Shape::Landscape;
        return;
    }
    // The landscape placement is captured once, before the setters below overwrite it. Later
    // changes made by other code are replaced at the next switch.
    if (m_applied == Shape::Unknown)
        m_landscape = {rect->AnchorMin(), rect->AnchorMax(), rect->Pivot(), rect->AnchoredPosition()};
    const Placement& p = portrait ? m_portrait : m_landscape;
    rect->SetAnchorMin(p.anchorMin);
    rect->SetAnchorMax(p.anchorMax);
    rect->SetPivot(p.pivot);
    rect->SetAnchoredPosition(p.anchoredPosition);
    m_applied = portrait ? Shape::Portrait : Shape::Landscape;
}

}  // namespace ry
