/*
 * Turns the object every frame by speed times frame time, unless its renderer is hidden.
 */
#include "game/level/RotateObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderComponent.h"

namespace game {

void RotateObject::OnCreate() {
    m_Renderer = ry::Ref<ry::RenderComponent>(GetComponent<ry::RenderComponent>());
}

void RotateObject::OnUpdate() {
    // An object without a renderer has nothing to test and keeps turning.
    if (!m_Renderer.IsEmpty() && !m_Renderer->IsVisible())
        return;
    const float dt = ry::Time::DeltaTime();
    // At 90 degrees per second, a 0.02 s frame turns 1.8 degrees.
    GetTransform().Rotate(ry::Vector3(RotationSpeedX, RotationSpeedY, RotationSpeedZ) * dt);
}

}  // namespace game
