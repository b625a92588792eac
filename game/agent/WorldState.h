// WorldState: a character's table of twenty typed facts, indexed by E_PropKey. Every set takes a
// fresh property from WorldStatePropFactory and returns the one it replaces, so a property obtained
// with GetWSProperty must not be kept across a set (or reset) of the same key. Each Agent owns one;
// its properties go back to the pool when it is reset or destroyed.
#pragma once

#include <array>
#include <bitset>
#include <string>

#include "engine/math/Math.h"
#include "game/agent/WorldStateProp.h"

namespace game {

class WorldState {
public:
    static constexpr int kPropCount = static_cast<int>(E_PropKey::E_COUNT);
    using PropBitSet = std::bitset<kPropCount>;

    WorldState() = default;
    ~WorldState() { Reset(); }
    WorldState(const WorldState&) = delete;  // a property has one owner; use CopyWorldState
    WorldState& operator=(const WorldState&) = delete;

    // The property in slot key, or null when the slot is empty (or key is not a slot).
    WorldStateProp* GetWSProperty(E_PropKey key) const;

    void SetWSProperty(E_PropKey key, bool value);
    void SetWSProperty(E_PropKey key, float value);
    void SetWSProperty(E_PropKey key, int32_t value);
    void SetWSProperty(E_PropKey key, Agent* value);
    void SetWSProperty(E_PropKey key, ry::Vector3 value);
    void SetWSProperty(E_PropKey key, E_EventTypes value);
    void SetWSProperty(E_PropKey key, AgentOrder::E_OrderType value);
    // Sets other's key to other's value (nothing for null). An unknown kind logs
    // "error in SetWSProperty <key>" and changes nothing.
    void SetWSProperty(const WorldStateProp* other);

    // Empties every slot (the properties go back to the pool) and clears every bit.
    void Reset();
    bool IsWSPropertySet(E_PropKey key) const;
    void ResetWSProperty(E_PropKey key);

    // Planning and diagnostics.
    void CopyWorldState(const WorldState& other);
    // Keys set in exactly one of the two, plus keys set in both with unequal properties.
    int GetNumWorldStateDifferences(const WorldState& other) const;
    // Over the keys set here: +1 when not set in other, +1 more when other's property differs.
    int GetNumUnsatisfiedWorldStateProps(const WorldState& other) const;
    const PropBitSet& GetPropBitSet() const { return m_PropBitSet; }
    // "World state :" then " <prop>" for each set key from E_ORDER to E_TELEPORT.
    std::string ToString() const;

private:
    template <class T>
    void Set(E_PropKey key, T value);
    static bool IsSlot(E_PropKey key, const char* operation);

    std::array<WorldStateProp*, kPropCount> m_PropState{};
    PropBitSet m_PropBitSet;
};

}  // namespace game
