// TriggerPairFilter: keeps only broadphase pairs that could become trigger contacts (at least one
// trigger, two different objects), so the pair cache stays small however many static boxes a
// level has (private to engine/physics). Layers are checked later: they can change at any time.
#pragma once

#include <btBulletCollisionCommon.h>

#include "engine/physics/Collider.h"
#include "engine/physics/ColliderBody.h"

namespace ry {

class TriggerPairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ColliderBody* a = ColliderBody::Of(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ColliderBody* b = ColliderBody::Of(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b || !a->owner || !b->owner)
            return false;
        if (!a->isTrigger && !b->isTrigger)
            return false;
        return &a->owner->GetGameObject() != &b->owner->GetGameObject();
    }
};

}  // namespace ry
