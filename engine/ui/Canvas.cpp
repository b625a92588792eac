/*
 * Guards a canvas's scaling settings, works out its scale and registers it with the UI system
 * while it is enabled. CheckSettings repairs bad values when the canvas is created, and the
 * setters ignore bad ones later, so ComputeScale can divide by the reference resolution.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiSystem.h"

namespace ry {

void Canvas::OnCreate() {
    CheckSettings();
}

void Canvas::OnEnable() {
    Runtime::Current().GetSubsystem<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    // Looks the UI system up without requiring one: if there is none, there is nothing to leave.
    if (UiSystem* ui = Runtime::Current().FindSubsystem<UiSystem>())
        ui->RemoveCanvas(*this);
}

void Canvas::CheckSettings() {
    const std::string where = "UI: canvas '" + GetTransform().Path() + "': ";
    // The tests here are written as negated comparisons so that NaN, which fails every comparison,
    // is also replaced.
    if (!(m_referenceResolution.x > 0.0f && m_referenceResolution.y > 0.0f)) {
        Log::Error(where + "referenceResolution must be positive; using 1280x720");
        m_referenceResolution = {1280.0f, 720.0f};
    }
    if (!(m_matchWidthOrHeight >= 0.0f && m_matchWidthOrHeight <= 1.0f)) {
        Log::Error(where + "matchWidthOrHeight must be 0..1; using 0.5");
        m_matchWidthOrHeight = 0.5f;
    }
    if (!(m_scaleFactor > 0.0f)) {
        Log::Error(where + "scaleFactor must be positive; using 1");
        m_scaleFactor = 1.0f;
    }
}

void Canvas::SetReferenceResolution(const Vector2& r) {
    if (r.x > 0.0f && r.y > 0.0f)
        UiChanges::Set(m_referenceResolution, r);
}

void Canvas::SetMatchWidthOrHeight(float m) {
    if (m >= 0.0f && m <= 1.0f)
        UiChanges::Set(m_matchWidthOrHeight, m);
}

void Canvas::SetConstantScaleFactor(float s) {
    if (s > 0.0f)
        UiChanges::Set(m_scaleFactor, s);
}

float Canvas::ComputeScale(const Vector2& windowSize) const {
    if (m_scaleMode == CanvasScaleMode::ConstantPixelSize)
        return m_scaleFactor;
    const float logW = std::log2(windowSize.x / m_referenceResolution.x);
    const float logH = std::log2(windowSize.y / m_referenceResolution.y);
    // Blending logarithms gives a weighted geometric mean: a 1920x720 window against 1280x720 has
    // ratios 1.5 and 1, so match 0.5 gives sqrt(1.5), about 1.22.
    return std::exp2(logW + (logH - logW) * m_matchWidthOrHeight);
}

}  // namespace ry
