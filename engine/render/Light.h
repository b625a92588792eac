// Light: the scene's directional light (sun), shining along its object's +Z, and the ambient
// colour that lights every surface from all sides. The first enabled light is the scene's; with
// none, a soft light from above is used.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace ry {

class Light : public Component {
public:
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambientColor{0.40f, 0.42f, 0.48f, 1.0f};

    template <class F>
    void Fields(F& f) {
        f("color", color);
        f("intensity", intensity);
        f("ambientColor", ambientColor);
        bool enabled = IsEnabled();
        f("enabled", enabled);
        SetEnabled(enabled);
    }

    // The way the light travels (unit vector).
    Vector3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;
    const char* TypeName() const override { return "Light"; }
};

}  // namespace ry
