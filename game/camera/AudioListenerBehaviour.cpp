/*
 * Copies the main camera's rotation onto its own object after each frame's updates and leaves the
 * object's position alone.
 */
#include "game/camera/AudioListenerBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

void AudioListenerBehaviour::OnStart() {
    Placement = &GetTransform();
    if (ry::Camera* camera = ry::Camera::Main())
        CameraTransform = ry::Ref<ry::Transform>(&camera->GetTransform());
}

void AudioListenerBehaviour::OnAfterUpdate() {
    // Retried while the handle is empty, so a camera that did not exist at start is still found.
    if (CameraTransform.IsEmpty())
        if (ry::Camera* camera = ry::Camera::Main())
            CameraTransform = ry::Ref<ry::Transform>(&camera->GetTransform());
    if (const ry::Transform* camera = CameraTransform.Get())
        Placement->SetRotation(camera->Rotation());
}

}  // namespace game
