/*
 * Builds a modal card from UI objects and keeps references to the parts that change later: the
 * body text, the button row and the root. Open creates the whole tree and returns the overlay
 * component, which sits on the root; the caller then adds buttons and may set onTick. Each update
 * passes the frame time to onTick until Close clears it and destroys the root with everything
 * below it.
 */
#include "engine/services/SandboxOverlay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ry {
namespace {

// Makes a child that fills exactly the area between the two anchors, given as fractions of the
// parent: a zero size delta adds nothing to that area.
RectTransform* Stretch(const std::string& name, Transform* parent, Vector2 min, Vector2 max) {
    RectTransform* r = RectTransform::CreateObject(name, parent);
    r->SetAnchors(min, max);
    r->SetSizeDelta({0.0f, 0.0f});
    r->SetAnchoredPosition({0.0f, 0.0f});
    return r;
}

Text* Label(const std::string& name, Transform* parent, Vector2 min, Vector2 max, const std::string& text, float size,
            const Color& color) {
    RectTransform* r = Stretch(name, parent, min, max);
    Text* t = r->GetGameObject().AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetWrap(true);
    t->SetColor(color);
    return t;
}

}  // namespace

SandboxOverlay* SandboxOverlay::Open(const std::string& name, const std::string& title, const std::string& body) {
    RectTransform* root = RectTransform::CreateObject(name);
    Canvas* canvas = root->GetGameObject().AddComponent<Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    DontDestroyOnLoad(&root->GetGameObject());

    // The shade covers the whole screen and takes every press meant for the game beneath.
    RectTransform* shade = Stretch("Shade", root, {0.0f, 0.0f}, {1.0f, 1.0f});
    shade->GetGameObject().AddComponent<Image>()->SetColor({0.02f, 0.03f, 0.06f, 0.92f});

    // As wide as the screen allows, a fixed height: a tall phone gets no towering card.
    RectTransform* card = Stretch("Card", root, {0.06f, 0.5f}, {0.94f, 0.5f});
    // Both vertical anchors are 0.5, so the anchored area has no height and 440 is the full
    // height, while the width stays at 88 percent of the parent. The fractions below divide that
    // height: the body, from 0.34 to 0.74, gets 176.
    card->SetSizeDelta({0.0f, 440.0f});
    card->GetGameObject().AddComponent<Image>()->SetColor({0.13f, 0.16f, 0.22f, 1.0f});
    RectTransform* rim = Stretch("Rim", card, {0.0f, 0.97f}, {1.0f, 1.0f});
    rim->GetGameObject().AddComponent<Image>()->SetColor({0.95f, 0.72f, 0.25f, 1.0f});

    Label("Title", card, {0.05f, 0.74f}, {0.95f, 0.94f}, title, 34.0f, {0.95f, 0.78f, 0.35f, 1.0f});
    Text* text = Label("Body", card, {0.05f, 0.34f}, {0.95f, 0.74f}, body, 28.0f, Color::White());
    RectTransform* row = Stretch("Buttons", card, {0.05f, 0.06f}, {0.95f, 0.3f});

    SandboxOverlay* overlay = root->GetGameObject().AddComponent<SandboxOverlay>();
    overlay->m_root = Ref<GameObject>(&root->GetGameObject());
    overlay->m_row = Ref<GameObject>(&row->GetGameObject());
    overlay->m_body = Ref<Text>(text);
    return overlay;
}

void SandboxOverlay::SetBody(const std::string& text) {
    if (Text* t = m_body.Get())
        t->SetText(text);
}

// Returns null when the row is gone, and then the click handler is dropped. The new slot is
// created before the layout loop so that the loop places it along with the older ones.
Button* SandboxOverlay::AddButton(const std::string& label, std::function<void()> onClick) {
    GameObject* row = m_row.Get();
    if (!row)
        return nullptr;
    RectTransform* r = Stretch(label, &row->GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    ++m_buttons;
    // The buttons share the row evenly, each at most a third of it, the group centred.
    const float width = 1.0f / static_cast<float>(std::max(m_buttons, 3));
    // Two buttons are a third wide each and start at 0.167, filling 0.167 to 0.5 and 0.5 to 0.833;
    // four are a quarter wide and start at 0.
    const float start = 0.5f - width * static_cast<float>(m_buttons) * 0.5f;
    int i = 0;
    // Every slot is placed again, since one more button moves the start and may narrow the width.
    for (Transform* child : row->GetTransform().Children())
        if (auto* slot = dynamic_cast<RectTransform*>(child)) {
            const float left = start + width * static_cast<float>(i++);
            slot->SetAnchors({left + 0.02f, 0.0f}, {left + width - 0.02f, 1.0f});
        }
    r->GetGameObject().AddComponent<Image>()->SetColor({0.85f, 0.55f, 0.15f, 1.0f});
    Button* button = r->GetGameObject().AddComponent<Button>();
    button->AddListener(std::move(onClick));
    Label("Label", r, {0.0f, 0.0f}, {1.0f, 1.0f}, label, 28.0f, {0.08f, 0.06f, 0.04f, 1.0f});
    return button;
}

// Runs a copy because Close clears onTick: without it, a tick that closes the card would destroy
// the function object it is running in, captures included.
void SandboxOverlay::OnUpdate() {
    if (onTick) {
        const auto tick = onTick;  // the tick may close the card
        tick(Time::UnscaledDeltaTime());
    }
}

// Clearing the tick first ends the updates' work at once, whenever the root is actually destroyed.
// A second call finds nothing to destroy once the root is gone.
void SandboxOverlay::Close() {
    onTick = nullptr;
    if (GameObject* root = m_root.Get())
        Destroy(root);
}

}  // namespace ry
