/*
 * Places the eye of the scene and turns its lens settings into view and projection matrices. An
 * enabled camera registers itself with the renderer, whose registry picks the main one.
 * VerticalFieldOfView feeds ProjectionMatrix, and the point conversions chain both matrices: world
 * to view, clip, viewport, then pixels. Main and OnDisable tolerate an absent renderer, while
 * OnEnable asks for one outright.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace ry {

Camera* Camera::Main() {
    if (!Runtime::HasCurrent())
        return nullptr;
    Renderer* r = Runtime::Current().FindSubsystem<Renderer>();
    return r ? r->Registry().MainCamera() : nullptr;
}

void Camera::OnEnable() {
    Runtime::Current().GetSubsystem<Renderer>().Registry().AddCamera(*this);
}

void Camera::OnDisable() {
    if (Renderer* r = Runtime::Current().FindSubsystem<Renderer>())
        r->Registry().RemoveCamera(*this);
}

void Camera::SetAspect(float aspect) {
    if (aspect > 1e-3f && aspect < 1e3f)
        m_aspect = aspect;
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    return glm::mat4_cast(Math::Inverse(t.Rotation())) * glm::translate(Matrix4(1.0f), -t.Position());
}

float Camera::VerticalFieldOfView(float aspect) const {
    const float base = std::clamp(fieldOfView, 1.0f, 179.0f);
    if (!(referenceAspect > 0.0f) || !(aspect > 1e-3f) || aspect >= referenceAspect)
        return base;
    const float keep = std::clamp(keepWidth, 0.0f, 1.0f);
    // With fieldOfView 60, keepWidth 0.5 and an aspect half the reference, the half-angle tangent
    // grows from 0.577 to 0.816, which gives about 78.5 degrees.
    const float t = std::tan(base * 0.5f * Math::Deg2Rad) * std::pow(referenceAspect / aspect, keep);
    return std::clamp(2.0f * std::atan(t) * Math::Rad2Deg, 1.0f, 179.0f);
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    const float fov = VerticalFieldOfView(aspect) * Math::Deg2Rad;
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    // Left-handed: +Z goes into the screen, which is what OpenGL's clip space expects of -Z.
    return glm::perspectiveLH_NO(fov, aspect > 1e-3f ? aspect : 1.0f, nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = ViewMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = ProjectionMatrix() * view;
    // Keeps a point on the camera's own plane from dividing by zero. A point behind the camera has
    // negative w, so callers should check z before using x and y.
    const float w = std::fabs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return Vector3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, float width, float height) const {
    const Vector3 v = WorldToViewportPoint(world);
    return Vector3(v.x * width, (1.0f - v.y) * height, v.z);
}

}  // namespace ry
