/*
 * Places the children of a UI element one after another along an axis. While enabled, the group
 * sits in its RectTransform's m_layoutGroup slot, which holds one group at a time. Arrange first
 * measures the whole run, then walks the same children again and writes their anchors and anchored
 * positions. Sizes are read and left unchanged.
 */
#include "engine/ui/LayoutGroup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace ry {

void LayoutGroup::OnEnable() {
    UiChanges::Note();
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (!rect) {
        Log::Error("UI: layout group on '" + GetTransform().Path() + "' needs a RectTransform; it arranges nothing");
        return;
    }
    if (rect->m_layoutGroup && rect->m_layoutGroup != this) {
        Log::Error("UI: '" + rect->Path() + "' already has a layout group; only the first one arranges");
        return;
    }
    rect->m_layoutGroup = this;
}

void LayoutGroup::OnDisable() {
    UiChanges::Note();
    if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform()))
        if (rect->m_layoutGroup == this)
            rect->m_layoutGroup = nullptr;
}

void LayoutGroup::Arrange(RectTransform& element, const UiGeometry& g) const {
    const bool horizontal = m_axis == LayoutAxis::Horizontal;
    // The content area, in the element's local space (y up).
    const float left = g.xMin + m_padding.x, right = g.xMax - m_padding.y;
    const float top = g.yMax - m_padding.z, bottom = g.yMin + m_padding.w;
    // The alignment is read as a 3x3 grid, row by row from the top left: value 5 gives column 2
    // and row 1, the right edge at middle height.
    const int column = static_cast<int>(m_childAlignment) % 3;
    const int row = static_cast<int>(m_childAlignment) / 3;

    float total = 0.0f;
    int count = 0;
    for (Transform* child : element.Children()) {
        auto* r = dynamic_cast<RectTransform*>(child);
        if (!r || !r->GetGameObject().ActiveSelf() || r->GetGameObject().IsDestroyed())
            continue;
        total += horizontal ? r->SizeDelta().x : r->SizeDelta().y;
        ++count;
    }
    if (count == 0)
        return;
    total += m_spacing * static_cast<float>(count - 1);

    // Where the run starts along its axis.
    float cursor;
    // Children 100 and 60 wide with spacing 10 make a total of 170; centred in 0..300 the run
    // starts at 65, so they cover 65..165 and 175..235. A column starts at its top edge and counts
    // down.
    if (horizontal)
        cursor = column == 0 ? left : (column == 1 ? (left + right - total) * 0.5f : right - total);
    else
        cursor = row == 0 ? top : (row == 1 ? (top + bottom + total) * 0.5f : bottom + total);

    const Vector2 centre((g.xMin + g.xMax) * 0.5f, (g.yMin + g.yMax) * 0.5f);
    for (Transform* child : element.Children()) {
        auto* r = dynamic_cast<RectTransform*>(child);
        // Must skip exactly the children the measuring loop skipped, or the run no longer matches
        // its total.
        if (!r || !r->GetGameObject().ActiveSelf() || r->GetGameObject().IsDestroyed())
            continue;
        const Vector2 size = r->SizeDelta();
        const Vector2 pivot = r->Pivot();
        Vector2 at;  // the child's pivot in the element's local space
        if (horizontal) {
            at.x = cursor + size.x * pivot.x;
            cursor += size.x + m_spacing;
            at.y = row == 0   ? top - size.y * (1.0f - pivot.y)
                   : row == 1 ? (top + bottom) * 0.5f + size.y * (pivot.y - 0.5f)
                              : bottom + size.y * pivot.y;
        } else {
            at.y = cursor - size.y * (1.0f - pivot.y);
            cursor -= size.y + m_spacing;
            at.x = column == 0   ? left + size.x * pivot.x
                   : column == 1 ? (left + right) * 0.5f + size.x * (pivot.x - 0.5f)
                                 : right - size.x * (1.0f - pivot.x);
        }
        // Both anchors go to the parent's centre, which makes sizeDelta the child's full size and
        // the anchored position an offset from that centre. The fields are written directly, which
        // keeps the setters' UiChanges calls out of the layout.
        r->m_anchorMin = {0.5f, 0.5f};
        r->m_anchorMax = {0.5f, 0.5f};
        // Absorbs a pending outside move before the position is overwritten; left for later, it
        // would be added on top of the arranged place.
        r->FoldLocalPosition();
        r->m_anchoredPosition = at - centre;
    }
}

}  // namespace ry
