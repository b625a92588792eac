// QueryFilter: which colliders a query may see (private to engine/physics). One rule set serves
// every Bullet callback, so rays, sweeps, contact tests and trigger checks agree on what counts.
#pragma once

#include <cstdint>

namespace ry {

class Collider;
class PhysicsWorld;

struct QueryFilter {
    enum class Mode {
        Query,    // a game query: layer mask, triggers on request, no switched-off controllers
        Mover,    // what blocks `self`: not itself or its children, layer matrix, no triggers
        Trigger,  // what `self` forms trigger pairs with: other objects, layer matrix, one a trigger
    };

    Mode mode = Mode::Query;
    uint32_t layerMask = 0xFFFFFFFFu;
    bool includeTriggers = false;
    bool includeSolids = true;
    const Collider* self = nullptr;  // Mover and Trigger modes
    const Collider* only = nullptr;  // when set, nothing else is seen
    const PhysicsWorld* world = nullptr;

    bool Accepts(const Collider& candidate) const;
};

}  // namespace ry
