#include "game/ui/SkillMessageFadeOut.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

void SkillMessageFadeOut::OnCreate() {
    skill = ry::Ref<ry::Image>(GetGameObject().GetComponent<ry::Image>());
}

void SkillMessageFadeOut::OnUpdate() {
    const bool active = GetGameObject().ActiveSelf();
    if (active == old)
        return;
    old = active;
    if (active)
        Play();
}

// Switched off by anyone: the next switch-on is a change again and pops the message anew.
void SkillMessageFadeOut::OnDisable() {
    m_Playing.Kill();
    old = false;
}

void SkillMessageFadeOut::Play() {
    ry::Image* image = skill.Get();
    if (!image)
        return;
    m_Playing.Kill();
    m_Playing = ry::Sequence::Create();
    m_Playing.Append(ry::Tween::ScaleUniform(GetTransform(), scale, scaleTime))
        .Append(ry::Tween::Fade(*image, 0.0f, fadeOutTime))
        .SetLink(*this)
        .OnComplete([this] { Done(); });
}

void SkillMessageFadeOut::Done() {
    // The way back to full size happens while the picture is off: it is set at once.
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (ry::Image* image = skill.Get())
        image->SetColor(ry::Color::White());
    GetGameObject().SetActive(false);
    old = false;
}

}  // namespace game
