// TeleportPoint: what an agent's teleport needs of a teleport: where it leads and how the move
// goes. The level's Teleport is one (its trigger volume and who sets it off live with the level);
// the agent model and the teleport state hold it by this face.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ry {
class AudioClip;
class Transform;
}  // namespace ry

namespace game {

class TeleportPoint : public ry::Component {
public:
    ry::Ref<ry::Transform> Destination;    // where the hero is moved to
    float TeleportDelay = 0.0f;            // seconds before the move
    float FadeOUtTime = 1.0f;              // seconds
    float FadeInTime = 1.0f;               // seconds
    const ry::AudioClip* Sound = nullptr;  // played when the move starts; may be absent
};

}  // namespace game
