// PortraitLayout: a RectTransform placed one way on a landscape screen (as its own fields say) and
// another on a portrait one (taller than wide), where the same anchors would put it over another
// element or over the middle of the picture. It switches when the screen turns, before the frame's
// layout.
//
//   { "type": "PortraitLayout", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
//     "anchoredPosition": [0, -300] }
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace ry {

class RectTransform;

class PortraitLayout : public Component {
public:
    void OnEnable() override;
    void OnAfterUpdate() override;
    const char* TypeName() const override { return "PortraitLayout"; }

    template <class F>
    void Fields(F& f) {
        f("anchorMin", m_portrait.anchorMin);
        f("anchorMax", m_portrait.anchorMax);
        f("pivot", m_portrait.pivot);
        f("anchoredPosition", m_portrait.anchoredPosition);
    }

    // Where the element goes on a portrait screen (what the fields above set from content).
    void SetPortraitPlacement(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot,
                              const Vector2& anchoredPosition) {
        m_portrait = {anchorMin, anchorMax, pivot, anchoredPosition};
    }
    bool IsPortrait() const { return m_applied == Shape::Portrait; }

private:
    struct Placement {
        Vector2 anchorMin{0.5f, 0.5f};
        Vector2 anchorMax{0.5f, 0.5f};
        Vector2 pivot{0.5f, 0.5f};
        Vector2 anchoredPosition{0.0f, 0.0f};
    };
    enum class Shape { Unknown, Landscape, Portrait };

    void Apply(bool portrait);

    Placement m_portrait;
    Placement m_landscape;  // the RectTransform's own, read when first switching
    Shape m_applied = Shape::Unknown;
};

}  // namespace ry
