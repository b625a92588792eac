/*
 * Maps a value in a range onto the anchors of two optional rectangles, a fill and a handle. Each
 * setter settles the stored state first and then calls UpdateVisuals, which works out both
 * rectangles' anchors afresh from that state. OnCreate and SetRange insist that the maximum
 * exceeds the minimum, and NormalizedValue relies on this when it divides by their difference.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace ry {

void Slider::OnCreate() {
    // Negating the comparison makes a NaN bound fail it too; `maxValue <= minValue` would let NaN
    // through.
    if (!(m_maxValue > m_minValue)) {
        Log::Error("UI: slider '" + GetTransform().Path() + "': maxValue must exceed minValue; using 0..1");
        m_minValue = 0.0f;
        m_maxValue = 1.0f;
    }
    m_value = std::isnan(m_value) ? m_minValue : std::clamp(m_value, m_minValue, m_maxValue);
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    value = std::isnan(value) ? m_minValue : std::clamp(value, m_minValue, m_maxValue);
    if (value == m_value)
        return;
    m_value = value;
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    return (m_value - m_minValue) / (m_maxValue - m_minValue);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t))
        t = 0.0f;
    // With a range of 50..150, t = 0.25 becomes 75.
    SetValue(m_minValue + (m_maxValue - m_minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetRange(float minValue, float maxValue) {
    if (!(maxValue > minValue))
        return;
    m_minValue = minValue;
    m_maxValue = maxValue;
    // SetValue would return early when the value itself is unchanged, yet the fill must still
    // move: 5 fills half of 0..10 but a quarter of 0..20.
    m_value = std::clamp(m_value, m_minValue, m_maxValue);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection d) {
    m_direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    m_fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    m_handleRect = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    Vector2 fillMin{0.0f, 0.0f}, fillMax{1.0f, 1.0f};
    Vector2 handleMin{0.0f, 0.0f}, handleMax{1.0f, 1.0f};
    switch (m_direction) {
        case SliderDirection::LeftToRight:
            fillMax.x = t;
            handleMin.x = handleMax.x = t;
            break;
        case SliderDirection::RightToLeft:
            // At t = 0.25 the fill spans 0.75..1 and the handle sits at 0.75.
            fillMin.x = 1.0f - t;
            handleMin.x = handleMax.x = 1.0f - t;
            break;
        case SliderDirection::BottomToTop:
            fillMax.y = t;
            handleMin.y = handleMax.y = t;
            break;
        case SliderDirection::TopToBottom:
            fillMin.y = 1.0f - t;
            handleMin.y = handleMax.y = 1.0f - t;
            break;
    }
    if (RectTransform* fill = m_fillRect.Get())
        fill->SetAnchors(fillMin, fillMax);
    if (RectTransform* handle = m_handleRect.Get())
        handle->SetAnchors(handleMin, handleMax);
}

}  // namespace ry
