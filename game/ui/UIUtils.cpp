/*
 * Attaches elements to the panel tree and looks them up by name; both helpers accept null
 * transforms and then do nothing or return null.
 */
#include "game/ui/UIUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void UIUtils::addChildToParent(ry::Transform* parent, ry::Transform* child) {
    if (!parent || !child)
        return;
    child->SetParent(parent, false);
    // The resets follow SetParent because local values are relative to the new parent.
    child->SetLocalPosition({0.0f, 0.0f, 0.0f});
    child->SetLocalScale({1.0f, 1.0f, 1.0f});
    child->SetLocalRotation(ry::Math::Identity());
}

ry::Transform* UIUtils::findChild(ry::Transform* parent, std::string_view childName) {
    if (!parent || childName.empty())
        return nullptr;
    // Tried before descending, so a direct child X wins over an X nested inside an earlier
    // sibling.
    if (ry::Transform* direct = parent->Find(childName))
        return direct;
    for (int i = 0; i < parent->ChildCount(); ++i)
        if (ry::Transform* found = findChild(parent->GetChild(i), childName))
            return found;
    return nullptr;
}

}  // namespace game
