// ContactQueryCallback: collects the contacts of one shape (`self`) with the colliders a QueryFilter
// accepts, as RaycastHits whose normal pushes `self` out and whose distance is the signed separation
// (private to engine/physics).
#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/QueryFilter.h"
#include "engine/physics/RaycastHit.h"

namespace ry {

class ContactQueryCallback : public btCollisionWorld::ContactResultCallback {
public:
    // `filter` may be null (pair tests, where both objects are chosen already); `out` may be null
    // when only whether anything touches matters.
    ContactQueryCallback(const btCollisionObject* self, const QueryFilter* filter, float maxSeparation,
                         std::vector<RaycastHit>* out)
        : m_self(self), m_filter(filter), m_out(out) {
        m_closestDistanceThreshold = maxSeparation;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!m_filter)
            return true;
        const ColliderBody* body = ColliderBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return body && body->owner && m_filter->Accepts(*body->owner);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > m_closestDistanceThreshold)
            return 0.0f;
        m_touched = true;
        if (!m_out)
            return 0.0f;
        // Bullet's normal points from B towards A; `self` may be either.
        const bool selfIsA = a->getCollisionObject() == m_self;
        const btCollisionObject* other = selfIsA ? b->getCollisionObject() : a->getCollisionObject();
        const ColliderBody* body = ColliderBody::Of(other);
        if (!body || !body->owner)
            return 0.0f;
        RaycastHit hit;
        hit.normal = bullet::FromBt(selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        hit.point = bullet::FromBt(selfIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
        hit.distance = cp.getDistance();
        hit.collider = body->owner;
        m_out->push_back(hit);
        return 0.0f;
    }

    bool Touched() const { return m_touched; }

private:
    const btCollisionObject* m_self = nullptr;
    const QueryFilter* m_filter = nullptr;
    std::vector<RaycastHit>* m_out = nullptr;
    bool m_touched = false;
};

}  // namespace ry
