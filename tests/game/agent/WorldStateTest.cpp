/*
 * Checks WorldState as a table of property slots with one bit per key, whose properties are
 * borrowed from WorldStatePropFactory and given back. The tests fill a state through the
 * SetWSProperty overloads, then compare the slot, the bit set and the factory's in-use count,
 * which have to move together. That count is shared by all world states, so a test that uses it
 * records a baseline first and checks against the baseline. The later tests cover refused input,
 * copying, the two difference counts and the text form.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/agent/WorldState.h"
#include "game/agent/WorldStatePropFactory.h"

using game::AgentOrder;
using game::E_EventTypes;
using game::E_PropKey;
using game::WorldState;
using game::WorldStateProp;
using game::WorldStatePropFactory;

namespace {

constexpr int kSlots = WorldState::kPropCount;

// The cast has no range check, so the loops keep k between 0 and kSlots - 1.
E_PropKey Key(int k) {
    return static_cast<E_PropKey>(k);
}

}  // namespace

TEST(WorldState, StartsWithTwentyEmptySlots) {
    WorldState ws;
    EXPECT_EQ(20, kSlots);
    EXPECT_TRUE(ws.GetPropBitSet().none());
    for (int k = 0; k < kSlots; ++k)
        EXPECT_EQ(nullptr, ws.GetWSProperty(Key(k)));
}

TEST(WorldState, SettingAKeyAgainReturnsThePreviousPropertyFirst) {
    WorldState ws;
    const int inUse = WorldStatePropFactory::InUseCount();
    ws.SetWSProperty(E_PropKey::E_IDLING, true);
    WorldStateProp* first = ws.GetWSProperty(E_PropKey::E_IDLING);
    ws.SetWSProperty(E_PropKey::E_IDLING, false);
    WorldStateProp* second = ws.GetWSProperty(E_PropKey::E_IDLING);

    // The second set takes a new property and returns the first, so the count is one above the
    // baseline, not two.
    EXPECT_EQ(inUse + 1, WorldStatePropFactory::InUseCount()) << "one property in use, one back in the pool";
    // The pool may hand the same object out again at once. IsInPool is asked only when the two
    // pointers differ.
    EXPECT_TRUE(first == second || first->IsInPool());
    EXPECT_FALSE(second->GetBool());
    EXPECT_EQ(E_PropKey::E_IDLING, second->PropKey);
    EXPECT_TRUE(ws.IsWSPropertySet(E_PropKey::E_IDLING));
}

TEST(WorldState, ResetEmptiesEverySlotAndClearsEveryBit) {
    WorldState ws;
    const int inUse = WorldStatePropFactory::InUseCount();
    // Even keys store true and odd keys false. The all() check then shows that a stored false
    // still counts as set.
    for (int k = 0; k < kSlots; ++k)
        ws.SetWSProperty(Key(k), k % 2 == 0);
    EXPECT_TRUE(ws.GetPropBitSet().all());
    ws.Reset();
    EXPECT_TRUE(ws.GetPropBitSet().none());
    for (int k = 0; k < kSlots; ++k) {
        EXPECT_EQ(nullptr, ws.GetWSProperty(Key(k)));
        EXPECT_FALSE(ws.IsWSPropertySet(Key(k)));
    }
    EXPECT_EQ(inUse, WorldStatePropFactory::InUseCount());
}

TEST(WorldState, ResetOfOneKeyLeavesTheOthers) {
    WorldState ws;
    ws.SetWSProperty(E_PropKey::E_IN_BLOCK, true);
    ws.SetWSProperty(E_PropKey::E_ALERTED, true);
    ws.ResetWSProperty(E_PropKey::E_IN_BLOCK);
    ws.ResetWSProperty(E_PropKey::E_TELEPORT);  // empty: nothing happens
    EXPECT_EQ(nullptr, ws.GetWSProperty(E_PropKey::E_IN_BLOCK));
    EXPECT_FALSE(ws.IsWSPropertySet(E_PropKey::E_IN_BLOCK));
    EXPECT_TRUE(ws.IsWSPropertySet(E_PropKey::E_ALERTED));
    EXPECT_EQ(1u, ws.GetPropBitSet().count());
}

TEST(WorldState, DestroyingAWorldStateGivesItsPropertiesBack) {
    const int inUse = WorldStatePropFactory::InUseCount();
    {
        // The inner block ends the life of ws before the last count is taken, so the destructor
        // alone must return all kSlots properties.
        WorldState ws;
        for (int k = 0; k < kSlots; ++k)
            ws.SetWSProperty(Key(k), 1.0f);
        EXPECT_EQ(inUse + kSlots, WorldStatePropFactory::InUseCount());
    }
    EXPECT_EQ(inUse, WorldStatePropFactory::InUseCount());
}

TEST(WorldState, SettingFromAPropertyUsesItsKeyAndKind) {
    WorldState source;
    source.SetWSProperty(E_PropKey::E_ORDER, AgentOrder::E_OrderType::E_ATTACK);
    source.SetWSProperty(E_PropKey::E_AT_TARGET_POS, ry::Vector3(1.0f, 2.0f, 3.0f));
    WorldState ws;
    ws.SetWSProperty(source.GetWSProperty(E_PropKey::E_ORDER));
    ws.SetWSProperty(source.GetWSProperty(E_PropKey::E_AT_TARGET_POS));
    // The cast selects the overload that takes a property pointer. A null property is ignored,
    // which is why the count below stays at 2.
    ws.SetWSProperty(static_cast<const WorldStateProp*>(nullptr));
    EXPECT_EQ(AgentOrder::E_OrderType::E_ATTACK, ws.GetWSProperty(E_PropKey::E_ORDER)->GetOrder());
    EXPECT_EQ(ry::Vector3(1.0f, 2.0f, 3.0f), ws.GetWSProperty(E_PropKey::E_AT_TARGET_POS)->GetVector());
    EXPECT_EQ(2u, ws.GetPropBitSet().count());

    // Setting a slot from its own property keeps the value, although the old object is recycled.
    ws.SetWSProperty(ws.GetWSProperty(E_PropKey::E_AT_TARGET_POS));
    EXPECT_EQ(ry::Vector3(1.0f, 2.0f, 3.0f), ws.GetWSProperty(E_PropKey::E_AT_TARGET_POS)->GetVector());
}

TEST(WorldState, SettingFromAPropertyOfUnknownKindLogsAndChangesNothing) {
    WorldState source;
    source.SetWSProperty(E_PropKey::E_IDLING, true);
    WorldStateProp* odd = source.GetWSProperty(E_PropKey::E_IDLING);
    // Overwrites the kind by hand, leaving the key valid, so the refusal below can only come from
    // the kind.
    odd->PropType = game::E_PropType::E_INVALID;
    WorldState ws;
    ry::LogCapture log;
    ws.SetWSProperty(odd);
    EXPECT_TRUE(log.Contains("error in SetWSProperty E_IDLING"));
    EXPECT_TRUE(ws.GetPropBitSet().none());
}

TEST(WorldState, KeysOutsideTheTableAreRefusedWithAnError) {
    WorldState ws;
    ry::LogCapture log;
    ws.SetWSProperty(E_PropKey::E_COUNT, true);
    ws.SetWSProperty(E_PropKey::E_INVALID, true);
    EXPECT_EQ(nullptr, ws.GetWSProperty(E_PropKey::E_COUNT));
    EXPECT_FALSE(ws.IsWSPropertySet(E_PropKey::E_INVALID));
    EXPECT_TRUE(ws.GetPropBitSet().none());
    // Four calls above use a key outside the table. The lower bound leaves open which of them log.
    EXPECT_GE(log.ErrorCount(), 2);
}

TEST(WorldState, CopyTakesExactlyTheSetKeys) {
    WorldState a;
    a.SetWSProperty(E_PropKey::E_IDLING, true);
    a.SetWSProperty(E_PropKey::E_EVENT, E_EventTypes::None);
    WorldState b;
    // b starts with a key that a lacks, so equal bit sets afterwards prove that the copy also
    // removes keys.
    b.SetWSProperty(E_PropKey::E_TELEPORT, true);
    b.CopyWorldState(a);
    EXPECT_EQ(a.GetPropBitSet(), b.GetPropBitSet());
    EXPECT_EQ(0, b.GetNumWorldStateDifferences(a));
    EXPECT_NE(a.GetWSProperty(E_PropKey::E_IDLING), b.GetWSProperty(E_PropKey::E_IDLING)) << "own properties";

    b.CopyWorldState(b);  // onto itself: nothing is lost
    EXPECT_EQ(0, b.GetNumWorldStateDifferences(a));
}

TEST(WorldState, DifferencesCountOneSidedKeysAndUnequalValues) {
    WorldState a;
    WorldState b;
    a.SetWSProperty(E_PropKey::E_IDLING, true);  // both, equal
    b.SetWSProperty(E_PropKey::E_IDLING, true);
    a.SetWSProperty(E_PropKey::E_ALERTED, true);  // both, unequal
    b.SetWSProperty(E_PropKey::E_ALERTED, false);
    a.SetWSProperty(E_PropKey::E_IN_BLOCK, true);        // only in a
    b.SetWSProperty(E_PropKey::E_TELEPORT, false);       // only in b
    // Zero and false would be equal as numbers. They count as a difference because their kinds
    // differ.
    a.SetWSProperty(E_PropKey::MoveToLeft, int32_t{0});  // both, bool vs int
    b.SetWSProperty(E_PropKey::MoveToLeft, false);

    // The four are E_ALERTED, E_IN_BLOCK, E_TELEPORT and MoveToLeft. This count is the same from
    // either side, unlike the unsatisfied count in general.
    EXPECT_EQ(4, a.GetNumWorldStateDifferences(b));
    EXPECT_EQ(4, b.GetNumWorldStateDifferences(a));
    // Over a's keys: E_ALERTED +1, E_IN_BLOCK +1 (unset) +1 (empty differs), MoveToLeft +1.
    EXPECT_EQ(4, a.GetNumUnsatisfiedWorldStateProps(b));
    // Over b's keys: E_ALERTED +1, E_TELEPORT +2, MoveToLeft +1.
    EXPECT_EQ(4, b.GetNumUnsatisfiedWorldStateProps(a));
    // An empty state asks for nothing and scores 0. Each of a's four keys is missing from it and
    // costs 2, which gives 8.
    WorldState empty;
    EXPECT_EQ(0, empty.GetNumUnsatisfiedWorldStateProps(a));
    EXPECT_EQ(8, a.GetNumUnsatisfiedWorldStateProps(empty));
}

TEST(WorldState, TextFormListsTheSetKeysFromTheOrderOn) {
    WorldState ws;
    ws.SetWSProperty(E_PropKey::E_IDLING, true);  // key 0 is not listed
    ws.SetWSProperty(E_PropKey::E_TELEPORT, false);
    ws.SetWSProperty(E_PropKey::E_ORDER, AgentOrder::E_OrderType::E_GOTO);
    // Keys are listed in key order, not in the order they were set: E_ORDER was set last but comes
    // first.
    EXPECT_EQ("World state :  E_ORDER: E_GOTO E_TELEPORT: False", ws.ToString());
}
