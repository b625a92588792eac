// ScaleAnimationOnObject: swings its object's scale about the scale it was created with:
// Center + ScalePeek x sin (or cos) of ScaleTime x pi, ScaleTime growing by Speed per second. With the
// defaults and a starting scale of 1 the scale swings between -1 and 3 (through negative values).
// Frames in which its renderer is hidden are skipped.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ry {
class RenderComponent;
}

namespace game {

class ScaleAnimationOnObject : public ry::Component {
public:
    enum class Scaletype : int32_t { Coserp = 0, Sinerp = 1 };

    ry::Vector3 ScalePeek{2.0f, 2.0f, 2.0f};
    Scaletype Type = Scaletype::Sinerp;
    float Speed = 1.0f;

    template <class F>
    void Fields(F& f) {
        f("ScalePeek", ScalePeek);
        f("Type", Type);
        f("Speed", Speed);
    }

    void OnCreate() override;
    void OnStart() override { ScaleTime = 0.0f; }
    void OnUpdate() override;
    const char* TypeName() const override { return "ScaleAnimationOnObject"; }

private:
    ry::Ref<ry::RenderComponent> m_Renderer;
    ry::Vector3 Center{1.0f, 1.0f, 1.0f};  // the local scale at creation
    float ScaleTime = 0.0f;
};

}  // namespace game

RY_ENUM_NAMES(game::ScaleAnimationOnObject::Scaletype, {game::ScaleAnimationOnObject::Scaletype::Coserp, "Coserp"},
              {game::ScaleAnimationOnObject::Scaletype::Sinerp, "Sinerp"});
