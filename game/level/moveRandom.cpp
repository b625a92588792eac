/*
 * Adds up frame time, draws a new target when the interval is reached, and moves a step every
 * frame.
 */
#include "game/level/moveRandom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace game {

void moveRandom::OnUpdate() {
    const float dt = ry::Time::DeltaTime();
    ry::Transform& t = GetTransform();
    startTime += dt;
    if (startTime >= invertalTime) {
        startTime = 0.0f;
        targetPos = ry::Vector3(ry::Random::Range(left, right), ry::Random::Range(down, up), t.Position().z);
    }
    // Scaled by frame time: moveSpeed 2 over a 0.02 second frame gives a step of 0.04.
    t.SetPosition(ry::Math::MoveTowards(t.Position(), targetPos, moveSpeed * dt));
}

}  // namespace game
