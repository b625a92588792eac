// Arrow: one of a bowman's arrows in flight. It flies in a straight line at Speed along Direction
// (world space, every frame) and hurts the hero it touches (tag "Player") by Damage. It goes 0.2 s
// after hitting the hero, 2 s after touching anything else, and at the latest kLifetime seconds
// after its launch (an arrow that touches nothing must not fly for ever); each contact schedules
// its own removal and the earliest one wins, so an arrow that grazes a wall can still hit the hero
// on its way. An arrow of the manager's quiver goes back to it (switched off) when it goes; one
// without a quiver is destroyed.
#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ry {
class Collider;
}

namespace game {

class Agent;
class ArrowManager;

class Arrow : public ry::Component {
public:
    static constexpr float kLifetime = 5.0f;       // seconds of flight at most (75 units at speed 15)
    static constexpr float kHeroHitDelay = 0.2f;   // from a hit on the hero to the arrow going
    static constexpr float kOtherHitDelay = 2.0f;  // from any other contact to the arrow going
    static constexpr const char* kHeroTag = "Player";

    float Damage = 0.0f;                      // health taken from the hero on a hit
    bool Hit = false;                         // false at launch; nothing reads it
    float Timer = 0.0f;                       // 0 at launch; nothing reads it
    ry::Vector3 Direction{0.0f, 0.0f, 0.0f};  // flight direction, as launched (not normalised)
    float Speed = 0.0f;                       // units per second
    ry::Ref<ArrowManager> Quiver;             // where the arrow goes back to; empty: destroyed when it goes

    template <class F>
    void Fields(F& f) {
        f("Damage", Damage);
        f("Speed", Speed);
    }

    // Launch: placed at `pos`, turned as its owner faces, to fly along `dir` at `speed`.
    void Init(Agent& owner, const ry::Vector3& pos, const ry::Vector3& dir, float speed, float damage);

    void OnEnable() override;   // joins Registry<Arrow>: the arrows in the air
    void OnDisable() override;  // leaves it
    void OnUpdate() override;
    void OnTriggerEnter(ry::Collider& other) override;
    const char* TypeName() const override { return "Arrow"; }

private:
    // The arrow goes `delay` seconds from now unless an earlier removal is already due.
    void GoIn(float delay);
    void Go();

    float m_GoesAt = std::numeric_limits<float>::infinity();  // level time the arrow goes at
};

}  // namespace game
