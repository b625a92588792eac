// QueryStats: how much work the collision world's queries have done since it was made, counted as
// they run (tests and benchmarks read the differences; the game never looks).
#pragma once

#include <cstdint>

namespace ry {

struct QueryStats {
    uint64_t moverSweeps = 0;      // a mover's shape swept along a motion (CharacterController::Move)
    uint64_t contactQueries = 0;   // a shape's contacts with the world (depenetration, overlaps)
    uint64_t rays = 0;             // rays against the world or one collider
    uint64_t broadphaseWalks = 0;  // walks of the broadphase for the bodies near a query's box
    uint64_t bodiesChecked = 0;    // bodies looked at to keep them on their transforms
    uint64_t bodiesSynced = 0;     // ...of which were out of date and taken again
};

}  // namespace ry
