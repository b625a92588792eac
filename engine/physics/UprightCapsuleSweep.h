// UprightCapsuleSweep: a character's capsule (standing along world up) swept against one body, solved
// in closed form (private to engine/physics). The collision library models every convex shape as a
// core rounded by its margin: a capsule is a segment rounded by its radius, a sphere a point, a box
// a smaller box rounded by its margin. Two such shapes touch where the centre of one meets the core
// of the other grown by the first one's core and rounded by both margins. When the mover's segment
// and the other core both line up with world up (upright capsules, spheres, boxes turned only about
// the vertical or lying on a side), that grown core is again a box, and the sweep is a ray against a
// rounded box: faces, edges and corners, each in closed form. Anything else, and a start already
// within touching distance (where the library's own answer decides which way is out), is left to
// the library's iterative sweep.
#pragma once

#include "engine/math/Math.h"

namespace ry {

class ColliderBody;

struct UprightCapsuleSweep {
    enum class Result { Miss, Hit, Unsolved };

    Vector3 center{0.0f, 0.0f, 0.0f};  // the capsule's centre at the start
    Vector3 motion{0.0f, 0.0f, 0.0f};  // the whole sweep
    float halfHeight = 0.0f;           // half the distance between the centres of its two spheres
    float radius = 0.0f;

    // Hit: the first touch at `fraction` of the motion (0 <= fraction < 1), with the normal pointing
    // out of the body towards the capsule and the touching point on the body's surface.
    Result Against(const ColliderBody& body, float& fraction, Vector3& normal, Vector3& point) const;
};

}  // namespace ry
