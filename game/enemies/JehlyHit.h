// JehlyHit: a lighter hazard's trigger volume (a jellyfish, nettles): as DamageObject, but the
// hero loses kDamage health on each entry. Its sound fields are kept for the designers; nothing
// plays them.
#pragma once

#include "engine/core/Component.h"

namespace ry {
class AudioClip;
class Collider;
}  // namespace ry

namespace game {

class JehlyHit : public ry::Component {
public:
    static constexpr float kDamage = 10.0f;

    float volume = 0.8f;
    float maxDistance = 5.0f;
    bool isActive = false;
    bool isplaying = false;

    template <class F>
    void Fields(F& f) {
        f("jehly", jehly);
        f("volume", volume);
        f("maxDistance", maxDistance);
        f("isActive", isActive);
        f("isplaying", isplaying);
    }

    void OnEnable() override;   // joins Registry<JehlyHit>: the hazards on the ground
    void OnDisable() override;  // leaves it
    void OnTriggerEnter(ry::Collider& other) override;
    const char* TypeName() const override { return "JehlyHit"; }

private:
    const ry::AudioClip* jehly = nullptr;
};

}  // namespace game
