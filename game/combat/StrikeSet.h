// StrikeSet: what the hero can strike now, and who the enemies strike at: the hero's agent, the
// living enemies of the spawn zone it fights in, and the game zone whose props its strikes break.
// The hero provides it (held by handle: when the provider is destroyed there is no set); the
// melee and whirl states read it instead of reaching up to the hero, the zones or the props.
//
//   if (StrikeSet* set = StrikeSet::Current())
//       for (size_t i = 0; i < set->EnemyCount(); ++i) if (Agent* e = set->EnemyAt(i)) ...
#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ry {
class GameObject;
}

namespace game {

class Agent;

class StrikeSet {
public:
    // The set in force, or null (no hero, or its provider is gone).
    static StrikeSet* Current() { return s_Owner.Get() ? s_Current : nullptr; }
    // Makes `set` the one in force while `owner` lives.
    static void Provide(ry::Component& owner, StrikeSet& set) {
        s_Owner = ry::Ref<ry::Component>(&owner);
        s_Current = &set;
    }
    // Withdraws `set` if it is the one in force.
    static void Withdraw(const StrikeSet& set) {
        if (s_Current == &set) {
            s_Owner = ry::Ref<ry::Component>();
            s_Current = nullptr;
        }
    }

    virtual Agent* HeroAgent() const = 0;
    // The enemies the hero's strikes look at, in the zone's order; an entry may be null (gone) or
    // dead and not yet taken off. The list may change while a strike walks it: index it afresh.
    virtual size_t EnemyCount() const = 0;
    virtual Agent* EnemyAt(size_t index) const = 0;
    // The area below which StrikeableProps can be broken, or null outside any game zone.
    virtual ry::GameObject* BreakableArea() const = 0;

protected:
    StrikeSet() = default;
    ~StrikeSet() = default;

private:
    static inline ry::Ref<ry::Component> s_Owner;
    static inline StrikeSet* s_Current = nullptr;
};

}  // namespace game
