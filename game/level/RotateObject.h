// RotateObject: turns its object steadily about its own axes (degrees per second), skipping the
// frames in which its renderer is hidden.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ry {
class RenderComponent;
}

namespace game {

class RotateObject : public ry::Component {
public:
    float RotationSpeedX = 0.0f;
    float RotationSpeedY = 0.0f;
    float RotationSpeedZ = 0.0f;

    template <class F>
    void Fields(F& f) {
        f("RotationSpeedX", RotationSpeedX);
        f("RotationSpeedY", RotationSpeedY);
        f("RotationSpeedZ", RotationSpeedZ);
    }

    void OnCreate() override;
    void OnUpdate() override;
    const char* TypeName() const override { return "RotateObject"; }

private:
    ry::Ref<ry::RenderComponent> m_Renderer;
};

}  // namespace game
