/*
 * Decides whether a query sees a collider: shared tests come first, then rules that depend on the
 * mode. Mover and Trigger modes dereference self and world unchecked, so both must be set.
 */
#include "engine/physics/QueryFilter.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace ry {

bool QueryFilter::Accepts(const Collider& candidate) const {
    // Skips every rule below, even the destroyed check and the layer mask.
    if (only)
        return &candidate == only;
    if (&candidate == self)
        return false;
    const GameObject& object = candidate.GetGameObject();
    if (object.IsDestroyed())
        return false;  // queued for destruction: already gone for the game
    if (candidate.IsTrigger() ? !includeTriggers : !includeSolids)
        return false;
    const int layer = object.Layer();
    // Layer 3 tests bit value 8; the shift needs a layer from 0 to 31.
    if ((layerMask & (1u << static_cast<unsigned>(layer))) == 0)
        return false;
    switch (mode) {
        case Mode::Query:
            return candidate.DetectsCollisions();
        case Mode::Mover: {
            if (!candidate.DetectsCollisions())
                return false;
            const GameObject& mine = self->GetGameObject();
            // Without this a mover would be blocked by its own colliders or by those it carries.
            if (&object == &mine || object.GetTransform().IsChildOf(mine.GetTransform()))
                return false;
            return world->LayersCollide(mine.Layer(), layer);
        }
        case Mode::Trigger: {
            const GameObject& mine = self->GetGameObject();
            if (&object == &mine)
                return false;
            if (!self->IsTrigger() && !candidate.IsTrigger())
                return false;
            return world->LayersCollide(mine.Layer(), layer);
        }
    }
    return false;
}

}  // namespace ry
