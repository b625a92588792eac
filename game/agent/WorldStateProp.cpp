/*
 * Reads, compares and prints the value that a property holds in its variant. Each getter asks the
 * variant for its own value class, so reading a property as the wrong kind gives a default instead
 * of throwing. Equals chooses the comparison by PropType and then reads both sides through those
 * getters, which works because the factory sets PropType and the value class together.
 */
#include "game/agent/WorldStateProp.h"

#include "game/agent/Agent.h"

namespace game {
namespace {

// The engine's vector equality: squared distance below 1e-10 (9.9999994e-11 as a float).
constexpr float kVectorEqualitySqr = 9.9999994e-11f;

}  // namespace

// The result points into this property's own storage, so it is good only until the factory fills
// the property again.
const Value* WorldStateProp::PropValue() const {
    return std::visit(
        [](const auto& v) -> const Value* {
            // The test must be made at compile time: a monostate is no Value, so returning its
            // address would not compile.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                return nullptr;
            else
                return &v;
        },
        m_Value);
}

bool WorldStateProp::GetBool() const {
    const auto* v = std::get_if<ValueBool>(&m_Value);
    return v ? v->Bool : false;
}
int32_t WorldStateProp::GetInt() const {
    const auto* v = std::get_if<ValueInt>(&m_Value);
    return v ? v->Int : 0;
}
float WorldStateProp::GetFloat() const {
    const auto* v = std::get_if<ValueFloat>(&m_Value);
    return v ? v->Float : 0.0f;
}
ry::Vector3 WorldStateProp::GetVector() const {
    const auto* v = std::get_if<ValueVector>(&m_Value);
    return v ? v->Vector : ry::Vector3(0.0f, 0.0f, 0.0f);
}
Agent* WorldStateProp::GetAgent() const {
    const auto* v = std::get_if<ValueAgent>(&m_Value);
    // The reference is resolved on each call, so an agent destroyed after the set reads as null.
    return v ? v->Agent.Get() : nullptr;
}
E_EventTypes WorldStateProp::GetEvent() const {
    const auto* v = std::get_if<ValueEvent>(&m_Value);
    return v ? v->Event : E_EventTypes::None;
}
AgentOrder::E_OrderType WorldStateProp::GetOrder() const {
    const auto* v = std::get_if<ValueOrder>(&m_Value);
    return v ? v->Order : AgentOrder::E_OrderType::E_NONE;
}

bool WorldStateProp::Equals(const WorldStateProp* other) const {
    if (!other || other->PropType != PropType)
        return false;
    switch (PropType) {
        case E_PropType::E_BOOL:
            return GetBool() == other->GetBool();
        case E_PropType::E_INT:
            return GetInt() == other->GetInt();
        case E_PropType::E_FLOAT:
            // Being exact, this makes a property that holds NaN unequal even to itself.
            return GetFloat() == other->GetFloat();
        case E_PropType::E_VECTOR:
            // The limit is a distance of about 0.00001: vectors 0.000005 apart give 2.5e-11 and
            // are equal, 0.00002 apart give 4e-10 and are not.
            return ry::Math::SqrMagnitude(GetVector() - other->GetVector()) < kVectorEqualitySqr;
        case E_PropType::E_AGENT:
            return GetAgent() == other->GetAgent();
        case E_PropType::E_EVENT:
            return GetEvent() == other->GetEvent();
        case E_PropType::E_ORDER:
            return GetOrder() == other->GetOrder();
        case E_PropType::E_INVALID:
            break;
    }
    // Two properties that hold nothing comparable (never filled) are equal only to themselves.
    return this == other;
}

bool WorldStateProp::AreEqual(const WorldStateProp* a, const WorldStateProp* b) {
    if (!a || !b)
        return a == b;
    return a->Equals(b);
}

std::string WorldStateProp::ToString() const {
    std::string text(PropName());
    text += ": ";
    // A property that was never filled prints only its name and the colon.
    if (const Value* v = PropValue())
        text += v->ToString();
    return text;
}

}  // namespace game
