// Camera: the eye the scene is drawn from, at its object's position, looking along the object's
// +Z with +Y up and +X to the right (the engine's left-handed frame). The main camera (Main())
// draws the frame: the first enabled camera tagged "MainCamera", else the first enabled camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace ry {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees (on a screen of referenceAspect, when that is set)
    // A screen narrower than referenceAspect (width / height; 0: off) widens the vertical view so
    // that the picture keeps part of the reference's width: tan(v/2) = tan(fieldOfView/2) x
    // (referenceAspect / aspect) ^ keepWidth. keepWidth 0 keeps the vertical view (a portrait phone
    // sees a sliver), 1 keeps the whole horizontal view (and stretches the vertical one far).
    float referenceAspect = 0.0f;
    float keepWidth = 0.5f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    template <class F>
    void Fields(F& f) {
        f("fieldOfView", fieldOfView);
        f("referenceAspect", referenceAspect);
        f("keepWidth", keepWidth);
        f("nearClipPlane", nearClipPlane);
        f("farClipPlane", farClipPlane);
        f("backgroundColor", backgroundColor);
        bool enabled = IsEnabled();
        f("enabled", enabled);
        SetEnabled(enabled);
    }

    static Camera* Main();

    // Width / height of the picture; the renderer sets it from the window each frame (16:9 until a
    // window exists).
    float Aspect() const { return m_aspect; }
    void SetAspect(float aspect);

    // The vertical field of view, in degrees, drawn on a screen of this aspect.
    float VerticalFieldOfView(float aspect) const;
    // World to camera space: the camera at the origin looking along +Z (scale is ignored).
    Matrix4 ViewMatrix() const;
    // Camera space to clip space (OpenGL depth range), for the given aspect.
    Matrix4 ProjectionMatrix(float aspect) const;
    Matrix4 ProjectionMatrix() const { return ProjectionMatrix(m_aspect); }
    // Viewport coordinates of a world point: x and y from 0 (left, bottom) to 1 (right, top), z the
    // distance in front of the camera along its view direction.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // The same in pixels of a picture `width` x `height`, origin at the top left (y down, as the UI).
    Vector3 WorldToScreenPoint(const Vector3& world, float width, float height) const;

    void OnEnable() override;
    void OnDisable() override;
    const char* TypeName() const override { return "Camera"; }

private:
    float m_aspect = 16.0f / 9.0f;
};

}  // namespace ry
