// TriggerCameraShowSomething: a box trigger volume carrying a camera path to show something
// (waypoints with durations and objects to look at). It is designer data: nothing happens when the
// hero walks in.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ry {
class GameObject;
class Transform;
}  // namespace ry

namespace game {

class TriggerCameraShowSomething : public ry::Component {
public:
    struct Waypoint {
        ry::Ref<ry::Transform> Place;
        float Duration = 1.0f;
        ry::Ref<ry::GameObject> TrackObject;  // may be absent

        template <class F>
        void Fields(F& f) {
            f("Place", Place);
            f("Duration", Duration);
            f("TrackObject", TrackObject);
        }
    };

    std::vector<Waypoint> WayPoints;
    bool DisableAfterUse = false;

    TriggerCameraShowSomething();

    template <class F>
    void Fields(F& f) {
        f("WayPoints", WayPoints);
        f("DisableAfterUse", DisableAfterUse);
    }

    void Disable();
    const char* TypeName() const override { return "TriggerCameraShowSomething"; }
};

}  // namespace game
