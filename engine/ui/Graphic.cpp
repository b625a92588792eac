/*
 * Holds the drawing colour of a UI element and links a graphic to its RectTransform. Enabling
 * stores this graphic in the transform's m_graphic slot, and disabling empties the slot again.
 * Both report a UI change first, even when no slot is taken.
 */
#include "engine/ui/Graphic.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace ry {

Color Graphic::DrawColor() const {
    return {m_color.r * m_tint.r, m_color.g * m_tint.g, m_color.b * m_tint.b, m_color.a * m_tint.a};
}

RectTransform* Graphic::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(&GetTransform());
}

void Graphic::OnEnable() {
    UiChanges::Note();
    RectTransform* rect = GetRectTransform();
    if (!rect)
        return;  // plain-transform elements are found by the layout walk itself
    if (rect->m_graphic && rect->m_graphic != this) {
        Log::Error("UI: '" + rect->Path() + "' already has a graphic; only the first one is drawn");
        return;
    }
    rect->m_graphic = this;
}

void Graphic::OnDisable() {
    UiChanges::Note();
    // A graphic that was refused the slot must not clear the one that holds it.
    if (RectTransform* rect = GetRectTransform())
        if (rect->m_graphic == this)
            rect->m_graphic = nullptr;
}

}  // namespace ry
