/*
 * Turns pointer bookkeeping into a tint and a click into calls. The press state is the
 * interactable flag, a count of pressed pointers and one pointer-over flag; the methods that
 * change it finish with ApplyTint, which works the colour out afresh. Click runs the scene-bound
 * operation first, through CallBound and its CheckCall, then the code listeners if the button
 * still exists.
 */
#include "engine/ui/Button.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace ry {

void Button::OnStart() {
    // A button with neither target nor operation is simply unbound and reports nothing; having
    // just one of the two counts as bound and is checked.
    if (m_onClick.IsSet())
        CheckCall("at start");
}

void Button::OnEnable() {
    ApplyTint();
}

void Button::OnDisable() {
    // Forgets held pointers, so the button does not come back looking pressed when it is enabled
    // again.
    m_pressedPointers = 0;
    m_pointerOver = true;
    ApplyTint();
}

bool Button::CanBePressed() const {
    return m_interactable && IsActiveAndEnabled();
}

void Button::SetInteractable(bool on) {
    if (on == m_interactable)
        return;
    m_interactable = on;
    // Drops any press in progress, so turning the button back on mid-press shows the normal
    // colour; the release that follows finds a count of 0 and PressEnded leaves it there.
    if (!on)
        m_pressedPointers = 0;
    ApplyTint();
}

void Button::AddListener(std::function<void()> listener) {
    if (listener)
        m_listeners.push_back(std::move(listener));
}

void Button::RemoveAllListeners() {
    m_listeners.clear();
}

void Button::SetOnClickCall(Ref<GameObject> target, std::string call) {
    m_onClick.target = target;
    m_onClick.call = std::move(call);
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = m_targetGraphic.Get())
        return g;
    return GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // Whitens the old graphic before the switch, since ApplyTint only reaches the new one and the
    // old would keep its last tint.
    if (Graphic* old = TargetGraphic())
        old->SetTint(Color::White());
    m_targetGraphic = graphic;
    ApplyTint();
}

void Button::SetColors(const Color& normal, const Color& pressed, const Color& disabled) {
    m_normalColor = normal;
    m_pressedColor = pressed;
    m_disabledColor = disabled;
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* g = TargetGraphic();
    if (!g)
        return;
    if (!m_interactable)
        g->SetTint(m_disabledColor);
    else if (IsPressed())
        g->SetTint(m_pressedColor);
    else
        g->SetTint(m_normalColor);
}

void Button::PressBegan() {
    ++m_pressedPointers;
    m_pointerOver = true;
    ApplyTint();
}

void Button::PressEnded() {
    if (m_pressedPointers > 0)
        --m_pressedPointers;
    // One flag serves all pointers, so it is reset only after the last release: with two touches
    // down, the first release leaves it alone.
    if (m_pressedPointers == 0)
        m_pointerOver = true;
    ApplyTint();
}

void Button::SetPointerOver(bool over) {
    if (over == m_pointerOver)
        return;
    m_pointerOver = over;
    ApplyTint();
}

bool Button::CheckCall(const char* when) const {
    // The message's start is made only when there is something to say (buttons are checked when
    // they start, which may be in the middle of play).
    const auto where = [&] { return "UI: button '" + GetTransform().Path() + "' " + when + ": "; };
    GameObject* target = m_onClick.target.Get();
    if (!target) {
        Log::Error(where() + "the target of its onClick call '" + m_onClick.call + "' is missing");
        return false;
    }
    if (m_onClick.call.empty()) {
        Log::Error(where() + "its onClick call on '" + target->GetTransform().Path() + "' names no operation");
        return false;
    }
    for (const auto& c : target->Components())
        if (c->HasInvocable(m_onClick.call))
            return true;
    Log::Error(where() + "no component of '" + target->GetTransform().Path() + "' offers the operation '" +
               m_onClick.call + "'");
    return false;
}

void Button::CallBound() {
    if (!m_onClick.IsSet() || !CheckCall("on click"))
        return;
    GameObject* target = m_onClick.target.Get();
    for (const auto& c : target->Components())
        if (c->HasInvocable(m_onClick.call)) {
            c->CallByName(m_onClick.call);
            // Stops at the first component offering the operation, and does not touch the
            // component list again after a call that may have changed it.
            return;
        }
}

void Button::Click() {
    if (!CanBePressed())
        return;
    // The handlers may destroy this button or change its listeners: work from a handle and a copy.
    Ref<Button> self(this);
    CallBound();
    if (!self || m_listeners.empty())
        return;
    const std::vector<std::function<void()>> listeners = m_listeners;
    for (const auto& listener : listeners)
        listener();
}

}  // namespace ry
