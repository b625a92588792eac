// UprightCapsule: a character's capsule, standing along world up, swept against one body or
// touching it, solved in closed form (private to engine/physics). The collision library models
// every convex shape as a core rounded by its margin: a capsule is a segment rounded by its radius,
// a sphere a point, a box a smaller box rounded by its margin. Two such shapes touch where the
// centre of one meets the core of the other grown by the first one's core and rounded by both
// margins. When the capsule's segment and the other core both line up with world up (upright
// capsules, spheres, boxes turned only about the vertical or lying on a side), that grown core is
// again a box: the sweep is a ray against a rounded box (faces, edges and corners, each in closed
// form) and the contact is the nearest point of a box. Anything else, a sweep that starts already
// within touching distance, and a capsule in so deep that its segment reaches the other core (where
// the library's own answer decides which way is out) are left to the library.
#pragma once

#include "engine/math/Math.h"

namespace ry {

class ColliderBody;

struct UprightCapsule {
    enum class Result { Miss, Hit, Unsolved };

    Vector3 center{0.0f, 0.0f, 0.0f};
    float halfHeight = 0.0f;  // half the distance between the centres of its two spheres
    float radius = 0.0f;

    // Hit: the first touch at `fraction` of `motion` (0 <= fraction < 1), with the normal pointing
    // out of the body towards the capsule and the touching point on the body's surface.
    Result Sweep(const ColliderBody& body, const Vector3& motion, float& fraction, Vector3& normal,
                 Vector3& point) const;
    // Hit: the signed separation from the body (negative: overlapping), the normal that pushes the
    // capsule out and the nearest point of the body's surface; Miss: further apart than `within`.
    Result Touch(const ColliderBody& body, float within, float& separation, Vector3& normal, Vector3& point) const;
};

}  // namespace ry
