// IActionHandler: what the blackboard delivers actions through (BlackBoard::ActionAdd). The
// animation component, the hero and the enemy brains implement it. The handle is taken by value,
// so the action stays alive for the whole call even if the handler replaces its own copy.
#pragma once

#include "game/agent/ActionHandle.h"

namespace game {

class IActionHandler {
public:
    virtual ~IActionHandler() = default;
    virtual void HandleAction(ActionRef action) = 0;
};

}  // namespace game
