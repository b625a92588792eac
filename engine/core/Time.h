// Time: the clocks of the frame. DeltaTime is the scaled frame time (inside a physics step it is
// the fixed step); TimeSinceLevelLoad is the level time the game's deadlines use.
#pragma once

#include <cstdint>

namespace ry {

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float TimeSinceLevelLoad();
    static float GameTime();      // scaled seconds since the runtime started
    static float UnscaledTime();  // unscaled seconds since the runtime started
    static int64_t FrameCount();
    static bool InPhysicsStep();
};

}  // namespace ry
