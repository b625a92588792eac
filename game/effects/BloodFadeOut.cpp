/*
 * Compares its object's active state with the state last seen and starts one linear fade when they
 * differ; the fade's completion calls Reset, which hides the object again.
 */
#include "game/effects/BloodFadeOut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace game {

void BloodFadeOut::OnStart() {
    blood = ry::Ref<ry::Image>(GetComponent<ry::Image>());
    if (ry::Image* image = blood.Get()) {
        m_Opaque = image->GetColor();
        m_Opaque.a = 1.0f;
    } else {
        ry::Log::Error("HUD: blood image '" + GetTransform().Path() + "' has no Image to fade");
    }
}

void BloodFadeOut::OnUpdate() {
    const bool active = GetGameObject().ActiveSelf();
    if (active == old)
        return;
    old = active;
    ry::Image* image = blood.Get();
    if (!image)
        return;
    m_Fading = true;
    ry::Tween::Fade(*image, 0.0f, fadeOutTime).SetEase(ry::Ease::Linear).SetLink(*this).OnComplete([this] { Reset(); });
}

void BloodFadeOut::Reset() {
    m_Fading = false;
    if (ry::Image* image = blood.Get())
        image->SetColor(m_Opaque);
    GetGameObject().SetActive(false);
    // Forgetting the showing here lets the next update that finds the object active count as a
    // change and start a new fade.
    old = false;
}

}  // namespace game
