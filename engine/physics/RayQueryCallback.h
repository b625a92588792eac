// RayQueryCallback: Bullet's nearest-hit ray callback, seeing only what a QueryFilter accepts
// (private to engine/physics).
#pragma once

#include <btBulletCollisionCommon.h>

#include "engine/physics/ColliderBody.h"
#include "engine/physics/QueryFilter.h"

namespace ry {

class RayQueryCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayQueryCallback(const btVector3& from, const btVector3& to, const QueryFilter& filter)
        : ClosestRayResultCallback(from, to), m_filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderBody* body = ColliderBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return body && body->owner && m_filter.Accepts(*body->owner);
    }

private:
    const QueryFilter& m_filter;
};

}  // namespace ry
