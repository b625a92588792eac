// TriggerCamera: a box trigger volume marking a region of the level. The hero walking in makes
// currentGameZone the hero's game zone: the breakable props under it are the ones the hero's
// strikes can break. With DisableAfterUse it fires once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ry {
class Collider;
class GameObject;
class Transform;
}  // namespace ry

namespace game {

class TriggerCamera : public ry::Component {
public:
    ry::Ref<ry::Transform> CameraOffset;  // for the editor aid only
    float Smooth = 0.4f;                  // designer data; nothing reads it
    bool DisableAfterUse = false;
    ry::Ref<ry::GameObject> currentGameZone;  // groups the breakable props of the region

    TriggerCamera();

    template <class F>
    void Fields(F& f) {
        f("CameraOffset", CameraOffset);
        f("Smooth", Smooth);
        f("DisableAfterUse", DisableAfterUse);
        f("currentGameZone", currentGameZone);
    }

    // Switches the trigger's object off (bound to scene events).
    void Disable();

    void OnTriggerEnter(ry::Collider& other) override;
    const char* TypeName() const override { return "TriggerCamera"; }
};

}  // namespace game
