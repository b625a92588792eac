// DamageObject: a hazard's trigger volume (spikes, fire). The hero walking into it is pushed away
// from its centre and loses kDamage health; every entry hurts again, standing inside does not.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace ry {
class Collider;
}

namespace game {

class DamageObject : public ry::Component {
public:
    static constexpr float kDamage = 25.0f;

    void OnEnable() override;   // joins Registry<DamageObject>: the hazards on the ground
    void OnDisable() override;  // leaves it
    void OnTriggerEnter(ry::Collider& other) override;
    const char* TypeName() const override { return "DamageObject"; }

    // The hazard at `hazardPosition` hurting the hero whose collider entered it (tag "Player"),
    // by `damage`: pushed 2 units along the way from the hazard to the hero.
    static void HurtOnEntry(ry::Collider& other, const ry::Vector3& hazardPosition, float damage);
};

}  // namespace game
