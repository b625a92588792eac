// SceneEvent: an event without arguments that scenes bind to by name and code listens to.
//
//   "OnAdClosedEvent": { "calls": [ { "target": "@Menu", "call": "RefreshCoin" } ] }
//
// Invoke() makes each bound call (the first component of the target that offers the operation),
// then tells the code listeners. A bound call whose target or operation is missing is logged.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/ui/ButtonCall.h"

namespace game {

struct SceneEvent {
    std::vector<ry::ButtonCall> calls;
    ry::Signal<> listeners;

    void Invoke(const char* eventName);

    template <class F>
    void Fields(F& f) {
        f("calls", calls);
    }
};

}  // namespace game
