#include "game/level/TriggerObject.h"

#include "engine/animation/AnimationClip.h"

namespace game {

float TriggerObject::ObjectAnimLength() const {
    return ObjectAnim ? ObjectAnim->Length() : 0.0f;
}

}  // namespace game
