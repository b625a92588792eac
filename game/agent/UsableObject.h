// UsableObject: what an agent's use of a world object (a lever, a lift) needs of it: where the
// user stands and how long the object's own part of the use lasts. The level's TriggerObject is
// one; the agent model, its orders and the lever state hold it by this face.
#pragma once

#include "engine/core/Component.h"

namespace ry {
class Transform;
}

namespace game {

class UsableObject : public ry::Component {
public:
    // Where the user stands to use the object, or null when it is used from where the user is.
    virtual ry::Transform* GetEntryTransform() const = 0;
    // Length in seconds of the object's own clip (0 without one); a use lasts at least as long.
    virtual float ObjectAnimLength() const = 0;
};

}  // namespace game
