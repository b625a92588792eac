// ParticleBurst: a number of particles emitted at once at a time of the emitter's cycle
// (every cycle when it loops). With maxCount above count, the number is picked in count..maxCount.
#pragma once

namespace ry {

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
    int maxCount = 0;

    template <class F>
    void Fields(F& f) {
        f("time", time);
        f("count", count);
        f("maxCount", maxCount);
    }
};

}  // namespace ry
