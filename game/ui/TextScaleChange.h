// TextScaleChange: the pop of a message picture (the HUD's hit counter). Whenever its object is
// switched on, the picture bounces up to `scale` over `scaleTime`, stays `stayTime`, and is then
// back at full size and switched off, ready to pop again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"

namespace game {

class TextScaleChange : public ry::Component {
public:
    bool IsPlaying() const { return m_Playing.IsActive(); }

    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    const char* TypeName() const override { return "TextScaleChange"; }

private:
    void Play();
    void Done();

    float scale = 1.2f;
    float scaleTime = 0.2f;
    float stayTime = 1.0f;
    bool old = false;  // the active state last seen
    ry::Ref<ry::Image> text;
    ry::Sequence m_Playing;
};

}  // namespace game
