#include "game/ui/TextScaleChange.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

void TextScaleChange::OnCreate() {
    text = ry::Ref<ry::Image>(GetGameObject().GetComponent<ry::Image>());
}

void TextScaleChange::OnUpdate() {
    const bool active = GetGameObject().ActiveSelf();
    if (active == old)
        return;
    old = active;
    if (active)
        Play();
}

// Switched off by anyone: the next switch-on is a change again and pops the message anew.
void TextScaleChange::OnDisable() {
    m_Playing.Kill();
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    old = false;
}

void TextScaleChange::Play() {
    m_Playing.Kill();
    m_Playing = ry::Sequence::Create();
    m_Playing.Append(ry::Tween::ScaleUniform(GetTransform(), scale, scaleTime).SetEase(ry::Ease::InOutBounce))
        .AppendInterval(stayTime)
        .SetLink(*this)
        .OnComplete([this] { Done(); });
}

void TextScaleChange::Done() {
    // The way back to full size happens while the picture is off: it is set at once.
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    GetGameObject().SetActive(false);
    old = false;
}

}  // namespace game
