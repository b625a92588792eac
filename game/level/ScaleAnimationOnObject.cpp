/*
 * Recomputes the local scale each frame from the value captured at creation. ScaleTime stands
 * still while the renderer is hidden, so the swing resumes where it stopped; without a renderer it
 * keeps running.
 */
#include "game/level/ScaleAnimationOnObject.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderComponent.h"

namespace game {

void ScaleAnimationOnObject::OnCreate() {
    m_Renderer = ry::Ref<ry::RenderComponent>(GetComponent<ry::RenderComponent>());
    Center = GetTransform().LocalScale();
}

void ScaleAnimationOnObject::OnUpdate() {
    if (!m_Renderer.IsEmpty() && !m_Renderer->IsVisible())
        return;
    ScaleTime += Speed * ry::Time::DeltaTime();
    const float phase = ScaleTime * ry::Math::Pi;
    // With Speed 1, after 0.5 s phase is pi/2: sine gives the full ScalePeek, cosine gives 0.
    const float f = Type == Scaletype::Coserp ? std::cos(phase) : std::sin(phase);
    GetTransform().SetLocalScale(Center + ScalePeek * f);
}

}  // namespace game
