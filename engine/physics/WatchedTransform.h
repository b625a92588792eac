// WatchedTransform: a transform carrying bodies in play, which tells the collision world when it
// changes (private to engine/physics). Usually one body; more when an object has several colliders.
#pragma once

namespace ry {

class ColliderBody;
class Transform;

struct WatchedTransform {
    Transform* transform = nullptr;  // null while the entry is free
    ColliderBody* bodies = nullptr;  // listed through ColliderBody::nextWatched
    bool queued = false;             // listed among the changed entries the next sync visits
};

}  // namespace ry
