/*
 * Hurts the hero when its collider enters a hazard, through a static helper that other hazards can
 * call with their own position and damage.
 */
#include "game/enemies/DamageObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/agent/Registry.h"
#include "game/enemies/Arrow.h"
#include "game/enemies/HeroDamage.h"

namespace game {

namespace {
constexpr float kPush = 2.0f;
}

void DamageObject::OnEnable() {
    Registry<DamageObject>::Add(*this);
}

void DamageObject::OnDisable() {
    Registry<DamageObject>::Remove(*this);
}

void DamageObject::OnTriggerEnter(ry::Collider& other) {
    HurtOnEntry(other, GetTransform().Position(), kDamage);
}

void DamageObject::HurtOnEntry(ry::Collider& other, const ry::Vector3& hazardPosition, float damage) {
    if (other.GetGameObject().Tag() != Arrow::kHeroTag)
        return;
    // Only the direction counts, not the distance: an offset of (3, 0, 4) normalizes to (0.6, 0,
    // 0.8) and pushes by (1.2, 0, 1.6).
    const ry::Vector3 away = other.GetGameObject().GetTransform().Position() - hazardPosition;
    HeroDamage::Hurt(kPush * ry::Math::Normalized(away), damage);
}

}  // namespace game
