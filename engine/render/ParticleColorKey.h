// ParticleColorKey: a colour at a point of a particle's life (0 born, 1 gone); between keys the
// colour is interpolated.
#pragma once

#include "engine/math/Math.h"

namespace ry {

struct ParticleColorKey {
    float time = 0.0f;
    Color color = Color::White();

    template <class F>
    void Fields(F& f) {
        f("time", time);
        f("color", color);
    }
};

}  // namespace ry
