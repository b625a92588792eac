// UIUtils: helpers of the panel framework.
#pragma once

#include <string_view>

namespace ry {
class Transform;
}

namespace game {

class UIUtils {
public:
    // Makes `child` a child of `parent` and resets its local position, scale and rotation.
    static void addChildToParent(ry::Transform* parent, ry::Transform* child);
    // The direct child named `childName` (a slash path works too); otherwise the first match of a
    // depth-first search through the children in order; otherwise null.
    static ry::Transform* findChild(ry::Transform* parent, std::string_view childName);
};

}  // namespace game
