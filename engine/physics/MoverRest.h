// MoverRest: what a mover's last contact query saw (private to engine/physics). When the query found
// nothing to push out of and the mover stayed there, the next move may start without asking again,
// as long as nothing it could touch there has changed (PhysicsWorld::MoverStillClear).
#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace ry {

struct MoverRest {
    static constexpr int kMaxCandidates = 16;  // more bodies around than this: not remembered

    Vector3 center{0.0f, 0.0f, 0.0f};  // where the query placed the mover
    float maxSeparation = 0.0f;        // how far around it looked
    uint64_t queriedAt = 0;            // the world's change count when it looked
    uint64_t ownStamp = 0;             // the mover body's own change stamp once placed
    bool queried = false;              // the fields above describe the mover's last query
    bool clear = false;                // ...which found nothing to push out of, where it stands now
    int candidateCount = 0;
    int32_t candidates[kMaxCandidates] = {};  // slots of the bodies it looked at, ascending
};

}  // namespace ry
