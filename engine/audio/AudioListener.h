// AudioListener: the ears of the scene (usually on the camera). One per scene; its volume scales
// everything that plays. A second active listener is reported and not heard. With no listener,
// sounds play at their own volume.
#pragma once

#include "engine/core/Component.h"

namespace ry {

class AudioListener : public Component {
public:
    float volume = 1.0f;  // 0 .. 1

    template <class F>
    void Fields(F& f) {
        f("volume", volume);
    }

    void OnEnable() override;
    void OnDisable() override;
    const char* TypeName() const override { return "AudioListener"; }
};

}  // namespace ry
