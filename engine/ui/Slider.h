// Slider: shows a value between minValue and maxValue (0..1 by default) by the anchors of its fill
// rectangle (and of an optional handle): a value of 0.25 left to right makes the fill span the first
// quarter of its parent. It is a display (health bars); it does not take pointer input.
//
//   { "type": "Slider", "value": 1, "fillRect": "@HUD/PlayerBg/HPBar/Fill" }
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SliderDirection.h"

namespace ry {

class Slider : public Component {
public:
    void OnCreate() override;
    const char* TypeName() const override { return "Slider"; }

    float Value() const { return m_value; }
    void SetValue(float value);  // clamped to minValue..maxValue; NaN counts as minValue
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    float MinValue() const { return m_minValue; }
    float MaxValue() const { return m_maxValue; }
    void SetRange(float minValue, float maxValue);
    SliderDirection Direction() const { return m_direction; }
    void SetDirection(SliderDirection d);
    RectTransform* FillRect() const { return m_fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return m_handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    template <class F>
    void Fields(F& f) {
        f("value", m_value);
        f("minValue", m_minValue);
        f("maxValue", m_maxValue);
        f("direction", m_direction);
        f("fillRect", m_fillRect);
        f("handleRect", m_handleRect);
    }

private:
    void UpdateVisuals();

    float m_value = 0.0f;
    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    SliderDirection m_direction = SliderDirection::LeftToRight;
    Ref<RectTransform> m_fillRect;
    Ref<RectTransform> m_handleRect;
};

}  // namespace ry
