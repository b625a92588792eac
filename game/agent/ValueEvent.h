// ValueEvent: a world-state value holding an event kind.
#pragma once

#include "game/agent/E_EventTypes.h"
#include "game/agent/Value.h"

namespace game {

class ValueEvent : public Value {
public:
    explicit ValueEvent(E_EventTypes value) : Event(value) {}
    std::string ToString() const override { return std::string(ry::EnumName(Event)); }

    E_EventTypes Event = E_EventTypes::None;
};

}  // namespace game
