// MoverRest: what a mover's last contact query found (private to engine/physics). When it found
// nothing to push out of, the next move may start without asking again: from the separations and
// normals found then, the world can prove that nothing is too close now, as long as the mover moved
// only a little since (the game lifts its characters a little before each move) and nothing it
// could touch there has changed (PhysicsWorld::MoverStillClear).
#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/physics/ColliderShape.h"

namespace ry {

struct MoverRest {
    static constexpr int kMaxCandidates = 16;  // more bodies around than this: not remembered
    static constexpr int kMaxPoints = 32;      // more contact points than this: not remembered

    Vector3 center{0.0f, 0.0f, 0.0f};  // where the query placed the mover
    ColliderShape shape;               // the mover's shape then
    float maxSeparation = 0.0f;        // how far around it looked: anything else was further
    uint64_t queriedAt = 0;            // the world's change count when it looked
    bool queried = false;              // the fields above describe the mover's last query
    int candidateCount = 0;
    int32_t candidates[kMaxCandidates] = {};  // slots of the bodies it looked at, ascending
    // Every contact point found: which candidate (index above), its signed separation and the
    // normal that pushes the mover out.
    int pointCount = 0;
    int8_t pointCandidate[kMaxPoints] = {};
    float pointSeparation[kMaxPoints] = {};
    Vector3 pointNormal[kMaxPoints] = {};
};

}  // namespace ry
