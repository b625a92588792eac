// ValueOrder: a world-state value holding an order type.
#pragma once

#include "game/agent/AgentOrder.h"
#include "game/agent/Value.h"

namespace game {

class ValueOrder : public Value {
public:
    explicit ValueOrder(AgentOrder::E_OrderType value) : Order(value) {}
    std::string ToString() const override { return std::string(ry::EnumName(Order)); }

    AgentOrder::E_OrderType Order = AgentOrder::E_OrderType::E_NONE;
};

}  // namespace game
