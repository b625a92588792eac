/*
 * Fires the calls a scene bound by name, then the listeners added in code. Names are looked up on
 * the target's components at the moment of firing, and a failed lookup is logged without stopping
 * the remaining calls.
 */
#include "game/progress/SceneEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace game {

void SceneEvent::Invoke(const char* eventName) {
    // Copied: a call may change the scene, this event's owner included.
    const std::vector<ry::ButtonCall> bound = calls;
    for (const ry::ButtonCall& call : bound) {
        ry::GameObject* target = call.target.Get();
        bool called = false;
        if (target)
            for (const auto& c : target->Components())
                if (c->HasInvocable(call.call)) {
                    c->CallByName(call.call);
                    called = true;
                    // One component answers each call, even if several offer the name. Leaving
                    // here also avoids walking the component list after a call that may have
                    // changed it.
                    break;
                }
        if (!called)
            ry::Log::Error(std::string("ADS: ") + eventName + " could not call '" + call.call + "' on " +
                           (target ? "'" + target->GetTransform().Path() + "'" : std::string("a missing object")));
    }
    listeners.Emit();
}

}  // namespace game
