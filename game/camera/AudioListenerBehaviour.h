// AudioListenerBehaviour: keeps its object turned like the main camera after every frame, so a
// sound listener on it hears from the camera's point of view.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ry {
class Transform;
}  // namespace ry

namespace game {

class AudioListenerBehaviour : public ry::Component {
public:
    void OnStart() override;
    void OnAfterUpdate() override;
    const char* TypeName() const override { return "AudioListenerBehaviour"; }

private:
    ry::Ref<ry::Transform> CameraTransform;  // the main camera's
    ry::Transform* Placement = nullptr;      // own
};

}  // namespace game
