// CameraOffsetBehaviour: on the hero; owns the offset from the hero to the camera. The offset is
// kept as the position of an object of its own ("CameraOffset", never parented), so a designer or a
// camera trigger can move it; the camera rig rests at 0.9 x that offset from the hero, in world axes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ry {
class Transform;
}  // namespace ry

namespace game {

class CameraOffsetBehaviour : public ry::Component {
public:
    static constexpr float kOffsetScale = 0.9f;

    ry::Vector3 DefaultOffset{0.0f, 8.0f, -4.0f};

    template <class F>
    void Fields(F& f) {
        f("DefaultOffset", DefaultOffset);
    }

    // Where the camera rig wants to be: offset x 0.9 + the hero's position.
    ry::Vector3 GetCameraPosition() const;
    // Turns the default offset by t's rotation and snaps the camera there.
    void Activate(const ry::Transform& t);
    void Deactivate() {}

    ry::GameObject* OffsetObject() const { return Offset.Get(); }

    void OnCreate() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "CameraOffsetBehaviour"; }

private:
    ry::Ref<ry::GameObject> Offset;          // "CameraOffset"
    ry::Ref<ry::Transform> OffsetTransform;  // its transform
    ry::Transform* MyTransform = nullptr;    // the hero's
};

}  // namespace game
