/*
 * Works out the camera's resting place from a helper object's position at each request, so moving
 * that object shifts the camera from the next follow step on.
 */
#include "game/camera/CameraOffsetBehaviour.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/camera/CameraBehaviour.h"

namespace game {

void CameraOffsetBehaviour::OnCreate() {
    MyTransform = &GetTransform();
    ry::GameObject* offset = ry::Runtime::Current().CreateGameObject("CameraOffset");
    Offset = ry::Ref<ry::GameObject>(offset);
    OffsetTransform = ry::Ref<ry::Transform>(&offset->GetTransform());
    offset->GetTransform().SetPosition(DefaultOffset);
}

void CameraOffsetBehaviour::OnDestroy() {
    // The offset object has no parent, so it would outlive a hero destroyed mid-level.
    if (ry::GameObject* offset = Offset.Get())
        if (ry::Runtime::HasCurrent())
            ry::Destroy(offset);
}

ry::Vector3 CameraOffsetBehaviour::GetCameraPosition() const {
    const ry::Transform* offset = OffsetTransform.Get();
    // DefaultOffset steps in once the helper object is gone. With (0, 8, -4) and the hero at (10,
    // 0, 5) the result is (10, 7.2, 1.4).
    const ry::Vector3 v = offset ? offset->Position() : DefaultOffset;
    return v * kOffsetScale + MyTransform->Position();
}

void CameraOffsetBehaviour::Activate(const ry::Transform& t) {
    // The offset has to be written first, because Reset reads it back through GetCameraPosition.
    if (ry::Transform* offset = OffsetTransform.Get())
        offset->SetPosition(t.TransformDirection(DefaultOffset));
    if (CameraBehaviour* camera = CameraBehaviour::Instance())
        camera->Reset();
}

}  // namespace game
