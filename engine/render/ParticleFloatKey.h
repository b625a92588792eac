// ParticleFloatKey: a value at a point of a particle's life (0 born, 1 gone); between keys the value
// is interpolated.
#pragma once

namespace ry {

struct ParticleFloatKey {
    float time = 0.0f;
    float value = 1.0f;

    template <class F>
    void Fields(F& f) {
        f("time", time);
        f("value", value);
    }
};

}  // namespace ry
