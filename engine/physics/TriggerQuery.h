// TriggerQuery: whether a query (raycast, overlap) sees trigger volumes. Queries ignore them unless
// asked, so ground probes and line-of-sight tests are not stopped by zone volumes.
#pragma once

namespace ry {

enum class TriggerQuery {
    Ignore,   // only solid colliders (the default of every query)
    Collide,  // trigger volumes too
};

}  // namespace ry
