#include "game/enemies/JehlyHit.h"

#include "engine/core/Transform.h"
#include "game/enemies/DamageObject.h"

namespace game {

void JehlyHit::OnTriggerEnter(ry::Collider& other) {
    DamageObject::HurtOnEntry(other, GetTransform().Position(), kDamage);
}

}  // namespace game
