/*
 * Moves a launched arrow, applies its damage on contact and removes it at a single due time. Init
 * sets that time to the longest flight; contacts can bring it forward through GoIn, and OnUpdate
 * calls Go once it has come.
 */
#include "game/enemies/Arrow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/agent/Agent.h"
#include "game/agent/Registry.h"
#include "game/enemies/ArrowManager.h"
#include "game/enemies/HeroDamage.h"

namespace game {

void Arrow::Init(Agent& owner, const ry::Vector3& pos, const ry::Vector3& dir, float speed, float damage) {
    GetTransform().SetPositionAndRotation(pos, owner.GetTransform().Rotation());
    Damage = damage;
    Direction = dir;
    Speed = speed;
    Hit = false;
    Timer = 0.0f;
    m_GoesAt = ry::Time::TimeSinceLevelLoad() + kLifetime;
}

void Arrow::GoIn(float delay) {
    // Launched at 0, due at 5: a wall touched at 1 makes it 3, the hero hit at 1.5 makes it 1.7,
    // and a later contact cannot push it back.
    m_GoesAt = std::min(m_GoesAt, ry::Time::TimeSinceLevelLoad() + delay);
}

void Arrow::Go() {
    if (ArrowManager* quiver = Quiver.Get())
        quiver->TakeBack(*this);
    else
        ry::Destroy(&GetGameObject());
}

void Arrow::OnEnable() {
    Registry<Arrow>::Add(*this);
}

void Arrow::OnDisable() {
    Registry<Arrow>::Remove(*this);
}

void Arrow::OnUpdate() {
    if (ry::Time::TimeSinceLevelLoad() >= m_GoesAt) {
        Go();
        return;
    }
    ry::Transform& t = GetTransform();
    t.SetPosition(t.Position() + Direction * Speed * ry::Time::DeltaTime());
}

void Arrow::OnTriggerEnter(ry::Collider& other) {
    if (other.GetGameObject().Tag() == kHeroTag) {
        // A blow for which Hurt returns false is not counted, yet the arrow still goes after the
        // short delay.
        if (HeroDamage::Hurt(ry::Math::Normalized(Direction), Damage))
            if (ArrowManager* arrows = ArrowManager::Instance())
                arrows->CountHit();
        GoIn(kHeroHitDelay);
        return;
    }
    GoIn(kOtherHitDelay);
}

}  // namespace game
