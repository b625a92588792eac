/*
 * Keeps a light listed in the renderer's registry between enabling and disabling, and derives its
 * direction from its transform.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace ry {

Vector3 Light::Direction() const {
    const Vector3 d = GetTransform().Forward();
    return Math::SqrMagnitude(d) > 1e-8f ? Math::Normalized(d) : Vector3(0.0f, -1.0f, 0.0f);
}

void Light::OnEnable() {
    Runtime::Current().GetSubsystem<Renderer>().Registry().AddLight(*this);
}

void Light::OnDisable() {
    // Without a renderer there is no registry to leave.
    if (Renderer* r = Runtime::Current().FindSubsystem<Renderer>())
        r->Registry().RemoveLight(*this);
}

}  // namespace ry
