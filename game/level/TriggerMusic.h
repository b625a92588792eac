// TriggerMusic: a box trigger volume carrying a music change (clip, fade times, volume). It is
// designer data: nothing happens when the hero walks in.
#pragma once

#include "engine/core/Component.h"

namespace ry {
class AudioClip;
}

namespace game {

class TriggerMusic : public ry::Component {
public:
    const ry::AudioClip* Music = nullptr;
    float FadeOutTime = 0.4f;
    float FadeInTime = 0.4f;
    float Volume = 1.0f;

    TriggerMusic();

    template <class F>
    void Fields(F& f) {
        f("Music", Music);
        f("FadeOutTime", FadeOutTime);
        f("FadeInTime", FadeInTime);
        f("Volume", Volume);
    }

    void Disable();
    const char* TypeName() const override { return "TriggerMusic"; }
};

}  // namespace game
