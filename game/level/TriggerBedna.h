// TriggerBedna: a box the hero (tag "Player") pushes into the water by walking into it: the box's
// clip plays once and the trigger goes. The splash effects and sound are designer data.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ry {
class Animation;
class AudioSource;
class Collider;
class ParticleSystem;
}  // namespace ry

namespace game {

class TriggerBedna : public ry::Component {
public:
    ry::Ref<ry::Animation> bedna;  // the box's animation player
    ry::Ref<ry::ParticleSystem> splouch;
    ry::Ref<ry::ParticleSystem> kolo;
    ry::Ref<ry::ParticleSystem> hvezdicky;
    ry::Ref<ry::ParticleSystem> kruhy;
    ry::Ref<ry::AudioSource> splouchClip;

    template <class F>
    void Fields(F& f) {
        f("bedna", bedna);
        f("splouch", splouch);
        f("kolo", kolo);
        f("hvezdicky", hvezdicky);
        f("kruhy", kruhy);
        f("splouchClip", splouchClip);
    }

    void OnTriggerEnter(ry::Collider& other) override;
    const char* TypeName() const override { return "TriggerBedna"; }
};

}  // namespace game
