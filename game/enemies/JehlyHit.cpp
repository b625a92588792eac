/*
 * Hurts the hero through DamageObject's shared entry rule with this class's own damage, and while
 * enabled is listed in a registry separate from DamageObject's.
 */
#include "game/enemies/JehlyHit.h"

#include "engine/core/Transform.h"
#include "game/agent/Registry.h"
#include "game/enemies/DamageObject.h"

namespace game {

void JehlyHit::OnEnable() {
    Registry<JehlyHit>::Add(*this);
}

void JehlyHit::OnDisable() {
    Registry<JehlyHit>::Remove(*this);
}

void JehlyHit::OnTriggerEnter(ry::Collider& other) {
    DamageObject::HurtOnEntry(other, GetTransform().Position(), kDamage);
}

}  // namespace game
