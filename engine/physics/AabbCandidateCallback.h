// AabbCandidateCallback: gathers the bodies whose bounding boxes meet a query box and that a
// QueryFilter accepts (private to engine/physics). Contact tests use it with a box grown by their
// distance threshold, which Bullet's own contactTest does not do.
#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

#include "engine/physics/ColliderBody.h"
#include "engine/physics/QueryFilter.h"

namespace ry {

class AabbCandidateCallback : public btBroadphaseAabbCallback {
public:
    AabbCandidateCallback(const QueryFilter& filter, std::vector<ColliderBody*>& out) : m_filter(filter), m_out(out) {}

    bool process(const btBroadphaseProxy* proxy) override {
        ColliderBody* body = ColliderBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (body && body->owner && m_filter.Accepts(*body->owner))
            m_out.push_back(body);
        return true;
    }

private:
    const QueryFilter& m_filter;
    std::vector<ColliderBody*>& m_out;
};

}  // namespace ry
