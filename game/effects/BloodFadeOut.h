// BloodFadeOut: on each blood-splatter image of the HUD's blood overlay. When the HUD switches the
// image on, it fades the image out over fadeOutTime seconds, then hides it and makes it opaque
// again for its next showing. Switching it on again while it fades does not restart the fade.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ry {
class Image;
}  // namespace ry

namespace game {

class BloodFadeOut : public ry::Component {
public:
    float fadeOutTime = 4.0f;

    template <class F>
    void Fields(F& f) {
        f("fadeOutTime", fadeOutTime);
    }

    // Opaque again (the image's own colour, full alpha), switched off, ready for the next showing.
    void Reset();
    bool IsFading() const { return m_Fading; }

    void OnStart() override;
    void OnUpdate() override;
    const char* TypeName() const override { return "BloodFadeOut"; }

private:
    bool old = false;                         // the active state seen last
    ry::Ref<ry::Image> blood;                 // the image on this object
    ry::Color m_Opaque = ry::Color::White();  // the image's colour at full alpha
    bool m_Fading = false;
};

}  // namespace game
