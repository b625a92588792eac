/*
 * Keeps one optional property per key in a pointer table, with a bit set that mirrors which slots
 * are filled. Every typed setter goes through Set, which hands the old property back to
 * WorldStatePropFactory and takes a new one from it. Slot and bit change together, and the
 * comparing, copying and printing code relies on that: it tests the bit and then uses the pointer.
 */
#include "game/agent/WorldState.h"

#include <string>

#include "engine/core/Log.h"
#include "game/agent/WorldStatePropFactory.h"

namespace game {

// The test is made on the signed number, before callers cast the key to size_t, where E_INVALID
// (-1) would become a huge index.
bool WorldState::IsSlot(E_PropKey key, const char* operation) {
    const int k = static_cast<int>(key);
    if (k >= 0 && k < kPropCount)
        return true;
    ry::Log::Error(std::string("WorldState: ") + operation + " with key " + std::to_string(k) +
                   ", which is not a world-state slot; ignored");
    return false;
}

// Null means either an empty slot or a bad key; only the bad key is logged. The property still
// belongs to this state, so a later set or reset of the same key hands it back to the factory.
WorldStateProp* WorldState::GetWSProperty(E_PropKey key) const {
    if (!IsSlot(key, "GetWSProperty"))
        return nullptr;
    return m_PropState[static_cast<size_t>(key)];
}

template <class T>
void WorldState::Set(E_PropKey key, T value) {
    if (!IsSlot(key, "SetWSProperty"))
        return;
    const auto k = static_cast<size_t>(key);
    // The value was copied in before the old property goes back: the new one may be the same object.
    if (WorldStateProp* old = m_PropState[k])
        WorldStatePropFactory::Return(old);
    m_PropState[k] = WorldStatePropFactory::Create(key, value);
    m_PropBitSet.set(k);
}

// The overload picks the kind that is stored: true becomes a boolean property, while a literal 1
// becomes an integer one.
void WorldState::SetWSProperty(E_PropKey key, bool value) {
    Set(key, value);
}
void WorldState::SetWSProperty(E_PropKey key, float value) {
    Set(key, value);
}
void WorldState::SetWSProperty(E_PropKey key, int32_t value) {
    Set(key, value);
}
void WorldState::SetWSProperty(E_PropKey key, Agent* value) {
    Set(key, value);
}
void WorldState::SetWSProperty(E_PropKey key, ry::Vector3 value) {
    Set(key, value);
}
void WorldState::SetWSProperty(E_PropKey key, E_EventTypes value) {
    Set(key, value);
}
void WorldState::SetWSProperty(E_PropKey key, AgentOrder::E_OrderType value) {
    Set(key, value);
}

// Copies the value into a property of this state's own instead of sharing the pointer. Null is
// ignored without a log entry.
void WorldState::SetWSProperty(const WorldStateProp* other) {
    if (!other)
        return;
    const E_PropKey key = other->PropKey;
    switch (other->PropType) {
        case E_PropType::E_BOOL:
            Set(key, other->GetBool());
            return;
        case E_PropType::E_INT:
            Set(key, other->GetInt());
            return;
        case E_PropType::E_FLOAT:
            Set(key, other->GetFloat());
            return;
        case E_PropType::E_VECTOR:
            Set(key, other->GetVector());
            return;
        case E_PropType::E_AGENT:
            Set(key, other->GetAgent());
            return;
        case E_PropType::E_EVENT:
            Set(key, other->GetEvent());
            return;
        case E_PropType::E_ORDER:
            Set(key, other->GetOrder());
            return;
        // Leaves the switch to reach the error log below; the slot keeps what it had.
        case E_PropType::E_INVALID:
            break;
    }
    ry::Log::Error("error in SetWSProperty " + std::string(other->PropName()));
}

void WorldState::Reset() {
    for (WorldStateProp*& slot : m_PropState) {
        if (slot)
            WorldStatePropFactory::Return(slot);
        // The returned object is the factory's again, so the slot must not go on pointing at it.
        slot = nullptr;
    }
    m_PropBitSet.reset();
}

bool WorldState::IsWSPropertySet(E_PropKey key) const {
    if (!IsSlot(key, "IsWSPropertySet"))
        return false;
    return m_PropBitSet.test(static_cast<size_t>(key));
}

void WorldState::ResetWSProperty(E_PropKey key) {
    if (!IsSlot(key, "ResetWSProperty"))
        return;
    const auto k = static_cast<size_t>(key);
    // An empty slot has nothing to hand back, so resetting a key twice does no harm.
    if (!m_PropState[k])
        return;
    WorldStatePropFactory::Return(m_PropState[k]);
    m_PropState[k] = nullptr;
    m_PropBitSet.reset(k);
}

void WorldState::CopyWorldState(const WorldState& other) {
    if (&other == this)
        return;  // resetting first would wipe the very state being copied
    // Slots that are unset in the other state must end up empty here, and the loop below only
    // writes the ones that are set.
    Reset();
    for (size_t k = 0; k < m_PropState.size(); ++k)
        if (other.m_PropBitSet.test(k))
            SetWSProperty(other.m_PropState[k]);
}

// A slot counts once if it is set on one side only, or set on both with unequal values. Slots
// empty on both sides count as equal.
int WorldState::GetNumWorldStateDifferences(const WorldState& other) const {
    int differences = 0;
    for (size_t k = 0; k < m_PropState.size(); ++k) {
        const bool here = m_PropBitSet.test(k);
        const bool there = other.m_PropBitSet.test(k);
        if (here != there)
            ++differences;
        else if (here && !WorldStateProp::AreEqual(m_PropState[k], other.m_PropState[k]))
            ++differences;
    }
    return differences;
}

// Takes this state as the list of requirements: slots unset here are skipped, so extra properties
// in the other state cost nothing. Swapping the two states can therefore change the result.
int WorldState::GetNumUnsatisfiedWorldStateProps(const WorldState& other) const {
    int unsatisfied = 0;
    for (size_t k = 0; k < m_PropState.size(); ++k) {
        if (!m_PropBitSet.test(k))
            continue;
        if (!other.m_PropBitSet.test(k))
            ++unsatisfied;
        if (!WorldStateProp::AreEqual(other.m_PropState[k], m_PropState[k]))
            ++unsatisfied;
    }
    return unsatisfied;
}

std::string WorldState::ToString() const {
    std::string text = "World state : ";
    // The loop begins at key 1, so E_IDLING is not printed. A set bit guarantees a property to
    // call ToString on.
    for (int k = static_cast<int>(E_PropKey::E_ORDER); k <= static_cast<int>(E_PropKey::E_TELEPORT); ++k)
        if (m_PropBitSet.test(static_cast<size_t>(k))) {
            text += " ";
            text += m_PropState[static_cast<size_t>(k)]->ToString();
        }
    return text;
}

}  // namespace game
