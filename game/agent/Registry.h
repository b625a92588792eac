// Registry<T>: the switched-on components of one kind in a runtime (agents, arrows, hazards), so
// that whoever needs all of them (the bot, above all) reads a short list instead of asking every
// object of the scene for the component. A component joins in its OnEnable and leaves in its
// OnDisable, which the runtime calls also when the object is switched off, destroyed, or goes with
// its scene: the list never holds a component that is gone. It may still hold one whose object is
// queued for destruction at the end of the frame (IsDestroyed), as the object list does.
//
// The list is in the order the components were switched on; one switched off and on again moves to
// the end. It is a runtime subsystem, made by the first Add, and dies with its runtime after every
// object has gone.
//
//   void Arrow::OnEnable() { Registry<Arrow>::Add(*this); }
//   void Arrow::OnDisable() { Registry<Arrow>::Remove(*this); }
//   for (Arrow* a : Registry<Arrow>::Items(rt)) ...
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"

namespace game {

template <class T>
class Registry : public ry::Subsystem {
public:
    Registry() { m_items.reserve(64); }  // room for a fight's worth (arrows in flight, agents)

    static void Add(T& item) {
        if (!ry::Runtime::HasCurrent())
            return;
        std::vector<T*>& items = ry::Runtime::Current().GetSubsystem<Registry<T>>().m_items;
        if (std::find(items.begin(), items.end(), &item) == items.end())
            items.push_back(&item);
    }
    static void Remove(T& item) {
        if (!ry::Runtime::HasCurrent())
            return;
        if (Registry<T>* registry = ry::Runtime::Current().FindSubsystem<Registry<T>>()) {
            std::vector<T*>& items = registry->m_items;
            const auto it = std::find(items.begin(), items.end(), &item);
            if (it != items.end())
                items.erase(it);  // keeps the order: the bot's choices follow it
        }
    }
    // The switched-on components of the kind in `rt` (empty when none ever was).
    static const std::vector<T*>& Items(const ry::Runtime& rt) {
        static const std::vector<T*> kNone;
        const Registry<T>* registry = rt.FindSubsystem<Registry<T>>();
        return registry ? registry->m_items : kNone;
    }

private:
    std::vector<T*> m_items;
};

}  // namespace game
