// SweepQueryCallback: a convex sweep that keeps the nearest hit, or every collider it passes
// (`collectAll`), seeing only what a QueryFilter accepts (private to engine/physics).
#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

#include "engine/physics/ColliderBody.h"
#include "engine/physics/QueryFilter.h"

namespace ry {

class SweepQueryCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepQueryCallback(const btVector3& from, const btVector3& to, const QueryFilter& filter,
                       std::vector<ColliderBody*>* collectAll = nullptr)
        : ClosestConvexResultCallback(from, to), m_filter(filter), m_all(collectAll) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderBody* body = ColliderBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return body && body->owner && m_filter.Accepts(*body->owner);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        if (m_all) {
            if (ColliderBody* body = ColliderBody::Of(result.m_hitCollisionObject))
                m_all->push_back(body);
            return m_closestHitFraction;  // keep looking: every collider on the way counts
        }
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const QueryFilter& m_filter;
    std::vector<ColliderBody*>* m_all = nullptr;
};

}  // namespace ry
