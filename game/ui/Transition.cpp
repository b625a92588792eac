#include "game/ui/Transition.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace game {

void Transition::OnCreate() {
    // Every Transition brings a fresh canvas: the newest fade always has one that survives loads.
    ry::RectTransform* canvas = ry::RectTransform::CreateObject("TransitionCanvas");
    ry::Canvas* c = canvas->GetGameObject().AddComponent<ry::Canvas>();
    c->SetSortingOrder(kSortingOrder);
    m_canvas = ry::Ref<ry::GameObject>(&canvas->GetGameObject());
    ry::DontDestroyOnLoad(&canvas->GetGameObject());
}

void Transition::OnDestroy() {
    if (m_Running) {
        m_Running = false;
        --s_Running;
    }
}

void Transition::LoadLevel(const std::string& level, float duration, const ry::Color& color) {
    ry::GameObject* object = ry::Runtime::Current().CreateGameObject("Transition");
    Transition* transition = object->AddComponent<Transition>();
    transition->m_Running = true;
    ++s_Running;
    s_Level = level;
    s_Newest = ry::Ref<Transition>(transition);
    transition->StartRoutine(transition->Fade(color, duration, level));
    if (ry::GameObject* canvas = m_canvas.Get()) {
        object->GetTransform().SetParent(&canvas->GetTransform());
        object->GetTransform().SetAsLastSibling();
    }
    ry::DontDestroyOnLoad(object);
}

ry::Image* Transition::Overlay() {
    const Transition* newest = s_Newest.Get();
    ry::GameObject* overlay = newest ? newest->m_overlay.Get() : nullptr;
    return overlay ? overlay->GetComponent<ry::Image>() : nullptr;
}

ry::Routine Transition::Fade(ry::Color color, float duration, std::string level) {
    // 1. the overlay: one pixel of the colour stretched over the whole canvas, transparent at first
    ry::GameObject* canvas = m_canvas.Get();
    ry::RectTransform* rect = ry::RectTransform::CreateObject("Overlay", canvas ? &canvas->GetTransform() : nullptr);
    m_overlay = ry::Ref<ry::GameObject>(&rect->GetGameObject());
    ry::Image* image = rect->GetGameObject().AddComponent<ry::Image>();
    image->SetOwnedSprite(ry::Sprite::SolidColor(color));
    image->SetColor(ry::Color(1.0f, 1.0f, 1.0f, 0.0f));
    image->SetRaycastTarget(true);  // the covered screen takes no taps
    rect->SetLocalScale(ry::Vector3(1.0f, 1.0f, 1.0f));
    rect->StretchToParent();
    rect->SetAsFirstSibling();
    ry::Ref<ry::Image> overlay(image);

    // 2.-4. fade to the colour
    const float half = duration * 0.5f;
    float elapsed = 0.0f;
    while (elapsed < half) {
        elapsed += ry::Time::DeltaTime();
        if (ry::Image* i = overlay.Get())
            i->SetAlpha(std::clamp(elapsed / half, 0.0f, 1.0f));
        co_await ry::WaitEndOfFrame();
    }
    if (ry::Image* i = overlay.Get())
        i->SetAlpha(1.0f);
    co_await ry::WaitEndOfFrame();

    // 5.-7. load while covered, then fade back
    ry::SceneManager::LoadScene(level);
    elapsed = 0.0f;
    while (elapsed < half) {
        elapsed += ry::Time::DeltaTime();
        if (ry::Image* i = overlay.Get())
            i->SetAlpha(std::clamp(1.0f - elapsed / half, 0.0f, 1.0f));
        co_await ry::WaitEndOfFrame();
    }
    if (ry::Image* i = overlay.Get())
        i->SetAlpha(0.0f);
    co_await ry::WaitEndOfFrame();

    // 8. the canvas goes, with the overlay and this object under it (or the newer canvas, when a
    // second fade started meanwhile)
    m_Running = false;
    --s_Running;
    if (ry::GameObject* current = m_canvas.Get())
        ry::Destroy(current);
}

}  // namespace game
