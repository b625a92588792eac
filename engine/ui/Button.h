// Button: a pressable element. A press that begins and ends over the button (mouse or any touch) is a
// click, which calls the operation bound in the scene file and then every listener added in code.
// Its target graphic (by default the graphic on its own object) is tinted normalColor, pressedColor
// while held, or disabledColor when not interactable.
//
//   { "type": "Button", "onClick": {"target": "@Menu", "call": "btnUpgradeDamage"} }
//
// A bound target or operation that is missing is reported by name when the button starts and again
// at each click (the click then calls only the code listeners).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/ButtonCall.h"
#include "engine/ui/Graphic.h"

namespace ry {

class Button : public Component {
public:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    const char* TypeName() const override { return "Button"; }

    bool IsInteractable() const { return m_interactable; }
    void SetInteractable(bool on);
    // Active, enabled and interactable: a press would count.
    bool CanBePressed() const;

    // Code listeners, called after the bound operation, in the order added.
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();

    // Clicks the button now as a pointer would (nothing when it cannot be pressed).
    void Click();

    const ButtonCall& OnClickCall() const { return m_onClick; }
    void SetOnClickCall(Ref<GameObject> target, std::string call);

    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    Color NormalColor() const { return m_normalColor; }
    Color PressedColor() const { return m_pressedColor; }
    Color DisabledColor() const { return m_disabledColor; }
    void SetColors(const Color& normal, const Color& pressed, const Color& disabled);
    bool IsPressed() const { return m_pressedPointers > 0 && m_pointerOver; }

    template <class F>
    void Fields(F& f) {
        f("interactable", m_interactable);
        f("normalColor", m_normalColor);
        f("pressedColor", m_pressedColor);
        f("disabledColor", m_disabledColor);
        f("targetGraphic", m_targetGraphic);
        f("onClick", m_onClick);
    }

private:
    friend class UiSystem;
    // Pointer bookkeeping (UiSystem).
    void PressBegan();
    void PressEnded();
    void SetPointerOver(bool over);
    void ApplyTint();
    // Checks the bound call; false with an error naming what is missing. `when` says at start or click.
    bool CheckCall(const char* when) const;
    void CallBound();

    bool m_interactable = true;
    Color m_normalColor = Color::White();
    Color m_pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color m_disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Graphic> m_targetGraphic;
    ButtonCall m_onClick;
    std::vector<std::function<void()>> m_listeners;
    int m_pressedPointers = 0;  // pointers pressed on this button and not yet released
    bool m_pointerOver = true;  // the pressing pointer is still over the button
};

}  // namespace ry
