// ButtonCall: an operation a button calls when clicked, bound by name in the scene file:
//   "onClick": {"target": "@Path/To/Object", "call": "btnUpgradeDamage"}
// The call goes to the first component of the target object that lists that operation as invocable.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ry {

struct ButtonCall {
    Ref<GameObject> target;
    std::string call;

    bool IsSet() const { return !call.empty() || static_cast<bool>(target); }

    template <class F>
    void Fields(F& f) {
        f("target", target);
        f("call", call);
    }
};

}  // namespace ry
