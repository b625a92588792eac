/*
 * Keeps an element's anchored position and its transform's local position in step. m_syncedLocal
 * remembers the local position that was last accounted for, so a difference from it reveals a
 * write from outside. Each function here that writes the local position updates that record as
 * well.
 */
#include "engine/ui/RectTransform.h"

#include <memory>

#include "engine/core/Runtime.h"

namespace ry {

RectTransform* RectTransform::CreateObject(const std::string& name, Transform* parent) {
    auto owned = std::make_unique<RectTransform>();
    RectTransform* rect = owned.get();
    Runtime::Current().CreateGameObjectWithTransform(name, std::move(owned), parent);
    // A new element sits where its anchors put it, whatever local position SetParent left behind.
    rect->m_syncedLocal = rect->LocalPosition();
    return rect;
}

// If the synced x is 10 and the local x is now 15, the anchored x grows by 5. Changes in z are
// recorded but move nothing.
void RectTransform::FoldLocalPosition() {
    const Vector3 local = LocalPosition();
    if (local == m_syncedLocal)
        return;
    m_anchoredPosition += Vector2(local.x - m_syncedLocal.x, local.y - m_syncedLocal.y);
    m_syncedLocal = local;
}

Vector2 RectTransform::AnchoredPosition() {
    FoldLocalPosition();
    return m_anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
    // Folding first makes the delta relative to where the element really is, pending outside moves
    // included.
    FoldLocalPosition();
    const Vector2 delta = p - m_anchoredPosition;
    m_anchoredPosition = p;
    if (delta.x == 0.0f && delta.y == 0.0f)
        return;
    UiChanges::Note();
    const Vector3 local = LocalPosition() + Vector3(delta.x, delta.y, 0.0f);
    SetLocalPosition(local);
    m_syncedLocal = local;
}

void RectTransform::StretchToParent() {
    FoldLocalPosition();
    SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    SetPivot({0.5f, 0.5f});
    SetSizeDelta({0.0f, 0.0f});
    SetAnchoredPosition({0.0f, 0.0f});
}

void RectTransform::WriteLaidOutPosition(const Vector2& pivotInParent) {
    const Vector3 local = LocalPosition();
    const Vector3 wanted(pivotInParent.x, pivotInParent.y, local.z);
    if (wanted != local)
        SetLocalPosition(wanted);
    // Without this the next fold would take the layout's own write for an outside move.
    m_syncedLocal = wanted;
}

void RectTransform::WriteRootPose(const Vector3& localPosition, const Vector3& localScale) {
    if (LocalPosition() != localPosition)
        SetLocalPosition(localPosition);
    if (LocalScale() != localScale)
        SetLocalScale(localScale);
    m_syncedLocal = localPosition;
}

}  // namespace ry
