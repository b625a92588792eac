// MaterialColorTarget: something whose material colours an animation clip may drive (renderers).
// The animation player binds colour tracks to it once, then sets values every frame.
#pragma once

#include <string_view>

#include "engine/math/Math.h"

namespace ry {

class MaterialColorTarget {
public:
    virtual ~MaterialColorTarget() = default;
    // Sets a named colour property ("_Color", "_TintColor") of this target's own material instance.
    virtual void SetAnimatedColor(std::string_view property, const Color& value) = 0;
    virtual bool GetAnimatedColor(std::string_view property, Color& value) const = 0;
};

}  // namespace ry
