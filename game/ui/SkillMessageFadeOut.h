// SkillMessageFadeOut: the pop and fade of a message picture (the HUD's skill banner). Whenever its
// object is switched on, the picture swells to `scale` over `scaleTime`, then fades out over
// `fadeOutTime`; then it is back at full size and opaque white, and switched off, ready to pop again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"

namespace game {

class SkillMessageFadeOut : public ry::Component {
public:
    bool IsPlaying() const { return m_Playing.IsActive(); }

    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    const char* TypeName() const override { return "SkillMessageFadeOut"; }

private:
    void Play();
    void Done();

    float fadeOutTime = 2.0f;
    float scale = 1.2f;
    float scaleTime = 0.2f;
    bool old = false;  // the active state last seen
    ry::Ref<ry::Image> skill;
    ry::Sequence m_Playing;
};

}  // namespace game
