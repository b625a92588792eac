/*
 * Checks the typed values that WorldStatePropFactory::Create hands out: how they are read,
 * compared, printed and recycled. The type of the argument given to Create settles the kind, and
 * the getters, equality and text form all go by that kind. The factory's pool is reached through
 * static calls and outlives a single test, so properties must be given back: the value tests leave
 * that to a PropScope, while the factory tests call Return themselves and compare counts with what
 * was already there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AgentTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/agent/WorldStatePropFactory.h"

using game::AgentOrder;
using game::E_EventTypes;
using game::E_PropKey;
using game::E_PropType;
using game::WorldStateProp;
using game::WorldStatePropFactory;

namespace {

// Properties taken in a test go back to the pool when it ends.
class PropScope {
public:
    // Calls Return once for each kept pointer, so a property must be kept once and not also
    // returned by hand: a second Return logs an error.
    ~PropScope() {
        for (WorldStateProp* p : m_props)
            WorldStatePropFactory::Return(p);
    }
    // Hands the pointer straight back, so that a Create call can be wrapped where it stands, even
    // inside a table's initializer.
    WorldStateProp* Keep(WorldStateProp* p) {
        m_props.push_back(p);
        return p;
    }

private:
    std::vector<WorldStateProp*> m_props;
};

}  // namespace

TEST(WorldStateProp, GettersGiveTheValueOnlyForTheirOwnKind) {
    ry::Runtime rt;
    game::Agent* agent = agent_test::MakeAgent(rt, "Ninja");
    // Declared after rt and therefore destroyed before it: the properties go back to the pool
    // while the runtime still exists.
    PropScope scope;
    // The argument's type picks the kind: true gives E_BOOL, int32_t{7} gives E_INT and 2.5f gives
    // E_FLOAT, all under the same key.
    WorldStateProp* b = scope.Keep(WorldStatePropFactory::Create(E_PropKey::E_IDLING, true));
    WorldStateProp* i = scope.Keep(WorldStatePropFactory::Create(E_PropKey::E_IDLING, int32_t{7}));
    WorldStateProp* f = scope.Keep(WorldStatePropFactory::Create(E_PropKey::E_IDLING, 2.5f));
    WorldStateProp* v = scope.Keep(WorldStatePropFactory::Create(E_PropKey::E_IDLING, ry::Vector3(1.0f, 2.0f, 3.0f)));
    WorldStateProp* a = scope.Keep(WorldStatePropFactory::Create(E_PropKey::E_IDLING, agent));
    WorldStateProp* e = scope.Keep(WorldStatePropFactory::Create(E_PropKey::E_EVENT, E_EventTypes::Died));
    WorldStateProp* o = scope.Keep(WorldStatePropFactory::Create(E_PropKey::E_ORDER, AgentOrder::E_OrderType::E_GOTO));

    const struct {
        const WorldStateProp* prop;
        E_PropType type;
    } cases[] = {{b, E_PropType::E_BOOL},   {i, E_PropType::E_INT},   {f, E_PropType::E_FLOAT},
                 {v, E_PropType::E_VECTOR}, {a, E_PropType::E_AGENT}, {e, E_PropType::E_EVENT},
                 {o, E_PropType::E_ORDER}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ry::EnumName(c.type)));
        // One flag is true in each row, so every getter is tried on all seven kinds. On the E_INT
        // row GetInt gives 7, while GetFloat gives 0.0f rather than 7 converted, and GetAgent
        // gives nullptr.
        const bool own[] = {c.type == E_PropType::E_BOOL,  c.type == E_PropType::E_INT,
                            c.type == E_PropType::E_FLOAT, c.type == E_PropType::E_VECTOR,
                            c.type == E_PropType::E_AGENT, c.type == E_PropType::E_EVENT,
                            c.type == E_PropType::E_ORDER};
        EXPECT_EQ(c.type, c.prop->PropType);
        EXPECT_EQ(own[0], c.prop->GetBool());
        EXPECT_EQ(own[1] ? 7 : 0, c.prop->GetInt());
        EXPECT_EQ(own[2] ? 2.5f : 0.0f, c.prop->GetFloat());
        EXPECT_EQ(own[3] ? ry::Vector3(1.0f, 2.0f, 3.0f) : ry::Vector3(0.0f), c.prop->GetVector());
        EXPECT_EQ(own[4] ? agent : nullptr, c.prop->GetAgent());
        EXPECT_EQ(own[5] ? E_EventTypes::Died : E_EventTypes::None, c.prop->GetEvent());
        EXPECT_EQ(own[6] ? AgentOrder::E_OrderType::E_GOTO : AgentOrder::E_OrderType::E_NONE, c.prop->GetOrder());
    }
}

TEST(WorldStateProp, EqualityComparesKindAndValueButNotKeyOrTime) {
    ry::Runtime rt;
    game::Agent* ninja = agent_test::MakeAgent(rt, "Ninja");
    game::Agent* monk = agent_test::MakeAgent(rt, "Monk");
    PropScope s;
    using F = WorldStatePropFactory;
    const ry::Vector3 v(1.0f, 2.0f, 3.0f);
    // The kind has to match before the value counts, so false and int 0 differ. Floats are
    // compared exactly, but vectors have a tolerance: 1.0f + 0.000001f is a different float from
    // 1.0f and still passes as equal, while 0.001 is too far.
    const struct {
        const char* what;
        WorldStateProp* a;
        WorldStateProp* b;
        bool equal;
    } cases[] = {
        {"same bool, different keys", s.Keep(F::Create(E_PropKey::E_IDLING, true)),
         s.Keep(F::Create(E_PropKey::E_ALERTED, true)), true},
        {"different bools", s.Keep(F::Create(E_PropKey::E_IDLING, true)), s.Keep(F::Create(E_PropKey::E_IDLING, false)),
         false},
        {"bool false vs int 0", s.Keep(F::Create(E_PropKey::E_IDLING, false)),
         s.Keep(F::Create(E_PropKey::E_IDLING, int32_t{0})), false},
        {"int 0 vs float 0", s.Keep(F::Create(E_PropKey::E_IDLING, int32_t{0})),
         s.Keep(F::Create(E_PropKey::E_IDLING, 0.0f)), false},
        {"floats exactly", s.Keep(F::Create(E_PropKey::E_IDLING, 0.5f)), s.Keep(F::Create(E_PropKey::E_IDLING, 0.5f)),
         true},
        {"floats a hair apart", s.Keep(F::Create(E_PropKey::E_IDLING, 0.5f)),
         s.Keep(F::Create(E_PropKey::E_IDLING, 0.50001f)), false},
        {"vectors 0.000001 apart", s.Keep(F::Create(E_PropKey::E_IDLING, v)),
         s.Keep(F::Create(E_PropKey::E_IDLING, v + ry::Vector3(0.000001f, 0.0f, 0.0f))), true},
        {"vectors 0.001 apart", s.Keep(F::Create(E_PropKey::E_IDLING, v)),
         s.Keep(F::Create(E_PropKey::E_IDLING, v + ry::Vector3(0.0f, 0.0f, 0.001f))), false},
        {"same agent", s.Keep(F::Create(E_PropKey::E_IDLING, ninja)), s.Keep(F::Create(E_PropKey::E_ALERTED, ninja)),
         true},
        {"different agents", s.Keep(F::Create(E_PropKey::E_IDLING, ninja)),
         s.Keep(F::Create(E_PropKey::E_IDLING, monk)), false},
        {"no agent vs no agent", s.Keep(F::Create(E_PropKey::E_IDLING, static_cast<game::Agent*>(nullptr))),
         s.Keep(F::Create(E_PropKey::E_IDLING, static_cast<game::Agent*>(nullptr))), true},
        {"same events", s.Keep(F::Create(E_PropKey::E_EVENT, E_EventTypes::Hit)),
         s.Keep(F::Create(E_PropKey::E_EVENT, E_EventTypes::Hit)), true},
        {"event vs order of the same number", s.Keep(F::Create(E_PropKey::E_EVENT, E_EventTypes::EnemyStep)),
         s.Keep(F::Create(E_PropKey::E_ORDER, AgentOrder::E_OrderType::E_GOTO)), false},
        {"different orders", s.Keep(F::Create(E_PropKey::E_ORDER, AgentOrder::E_OrderType::E_GOTO)),
         s.Keep(F::Create(E_PropKey::E_ORDER, AgentOrder::E_OrderType::E_ATTACK)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pair is compared in both directions and through Equals, operator== and AreEqual, so
        // the three forms have to agree and the order of the operands must not matter.
        EXPECT_EQ(c.equal, c.a->Equals(c.b));
        EXPECT_EQ(c.equal, c.b->Equals(c.a));
        EXPECT_EQ(c.equal, *c.a == *c.b);
        EXPECT_EQ(c.equal, WorldStateProp::AreEqual(c.a, c.b));
    }
}

TEST(WorldStateProp, AgentsThatAreGoneCompareEqualToEachOtherAndToNoAgent) {
    ry::Runtime rt;
    game::Agent* ninja = agent_test::MakeAgent(rt, "Ninja");
    game::Agent* monk = agent_test::MakeAgent(rt, "Monk");
    PropScope s;
    WorldStateProp* a = s.Keep(WorldStatePropFactory::Create(E_PropKey::E_IDLING, ninja));
    WorldStateProp* b = s.Keep(WorldStatePropFactory::Create(E_PropKey::E_IDLING, monk));
    // The cast gives the null a type, so this is still a property of the agent kind, just with no
    // agent in it.
    WorldStateProp* none =
        s.Keep(WorldStatePropFactory::Create(E_PropKey::E_IDLING, static_cast<game::Agent*>(nullptr)));
    // Shows that the two differ while both agents live, so the match further down comes from the
    // destruction alone.
    ASSERT_FALSE(a->Equals(b));
    rt.Destroy(&ninja->GetGameObject());
    rt.Destroy(&monk->GetGameObject());
    // The destruction has to be carried out by a frame before the properties are read again; after
    // it, a reads as holding no agent.
    rt.StepFrames(1);
    EXPECT_EQ(nullptr, a->GetAgent());
    EXPECT_TRUE(a->Equals(b));
    EXPECT_TRUE(a->Equals(none));
}

TEST(WorldStateProp, EmptyReferencesEqualOnlyEmptyReferences) {
    PropScope s;
    WorldStateProp* p = s.Keep(WorldStatePropFactory::Create(E_PropKey::E_IDLING, true));
    // AreEqual is static and so can take null on either side, where calling Equals on a null
    // pointer could not work. Two nulls match, a null and a property do not.
    EXPECT_TRUE(WorldStateProp::AreEqual(nullptr, nullptr));
    EXPECT_FALSE(WorldStateProp::AreEqual(p, nullptr));
    EXPECT_FALSE(WorldStateProp::AreEqual(nullptr, p));
    EXPECT_FALSE(p->Equals(nullptr));
}

TEST(WorldStateProp, TextFormIsKeyNameAndValue) {
    ry::Runtime rt;
    game::Agent* ninja = agent_test::MakeAgent(rt, "Ninja");
    PropScope s;
    using F = WorldStatePropFactory;
    // The value's form depends on its kind: booleans are capitalised, floats are kept short (0.1,
    // not 0.100000), vectors stand in brackets, agents give their object's name, and events and
    // orders their enum name.
    const struct {
        WorldStateProp* prop;
        const char* text;
    } cases[] = {
        {s.Keep(F::Create(E_PropKey::E_ORDER, AgentOrder::E_OrderType::E_GOTO)), "E_ORDER: E_GOTO"},
        {s.Keep(F::Create(E_PropKey::E_IDLING, true)), "E_IDLING: True"},
        {s.Keep(F::Create(E_PropKey::MoveToLeft, false)), "MoveToLeft: False"},
        {s.Keep(F::Create(E_PropKey::E_IN_COMBAT_RANGE, int32_t{-42})), "E_IN_COMBAT_RANGE: -42"},
        {s.Keep(F::Create(E_PropKey::E_IN_COMBAT_RANGE, 1.5f)), "E_IN_COMBAT_RANGE: 1.5"},
        {s.Keep(F::Create(E_PropKey::E_IN_COMBAT_RANGE, 0.1f)), "E_IN_COMBAT_RANGE: 0.1"},
        {s.Keep(F::Create(E_PropKey::E_AT_TARGET_POS, ry::Vector3(1.0f, -2.5f, 0.0f))),
         "E_AT_TARGET_POS: (1, -2.5, 0)"},
        {s.Keep(F::Create(E_PropKey::E_ATTACK_TARGET, ninja)), "E_ATTACK_TARGET: Ninja"},
        {s.Keep(F::Create(E_PropKey::E_EVENT, E_EventTypes::ImInPain)), "E_EVENT: ImInPain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.prop->ToString());
}

TEST(WorldStatePropFactory, ReturnMarksThePropertyUnusedAndKeepsItsValue) {
    WorldStateProp* p = WorldStatePropFactory::Create(E_PropKey::E_ALERTED, 3.0f);
    WorldStatePropFactory::Return(p);
    // p can still be read here because the pool keeps the object instead of deleting it. The key
    // is reset to E_INVALID, while the kind and the 3.0f stay.
    EXPECT_TRUE(p->IsInPool());
    EXPECT_EQ(E_PropKey::E_INVALID, p->PropKey);
    EXPECT_EQ(E_PropType::E_FLOAT, p->PropType);
    EXPECT_EQ(3.0f, p->GetFloat());
}

TEST(WorldStatePropFactory, ARecycledPropertyCarriesTheNewKeyKindValueAndTime) {
    ry::Runtime rt;
    WorldStateProp* p = WorldStatePropFactory::Create(E_PropKey::E_ALERTED, 3.0f);
    // Copied now, because p is the same object after reuse and its Time will have been
    // overwritten.
    const float firstTime = p->Time;
    WorldStatePropFactory::Return(p);
    // Moves the level time on, so that the stamp set on reuse is measurably later than firstTime.
    rt.StepFrames(30);

    // The queue is first in, first out: p comes back after every property queued before it.
    const int queued = WorldStatePropFactory::UnusedCount();
    // Taking exactly as many properties as are queued must leave this total unchanged: with 3
    // queued, 3 Create calls empty the queue, and only a fourth would need a new object.
    const int pooled = WorldStatePropFactory::PooledCount();
    std::vector<WorldStateProp*> taken;
    for (int k = 0; k < queued; ++k)
        taken.push_back(WorldStatePropFactory::Create(E_PropKey::E_EVENT, E_EventTypes::Hit));
    EXPECT_EQ(pooled, WorldStatePropFactory::PooledCount()) << "reuse must not construct";
    // p was the last one returned before the count, so it comes out on the loop's last turn. The
    // checks below rely on p being in use again, hence the ASSERT.
    ASSERT_EQ(p, taken.back());
    EXPECT_FALSE(p->IsInPool());
    EXPECT_EQ(E_PropKey::E_EVENT, p->PropKey);
    EXPECT_EQ(E_PropType::E_EVENT, p->PropType);
    EXPECT_EQ(E_EventTypes::Hit, p->GetEvent());
    // The 3.0f from the earlier use must not show through: the kind is now E_EVENT, so the float
    // getter gives 0.
    EXPECT_EQ(0.0f, p->GetFloat());
    EXPECT_NEAR(ry::Time::TimeSinceLevelLoad(), p->Time, 1e-6f);
    EXPECT_GT(p->Time, firstTime);
    // p is among these as the last element, so it needs no Return of its own.
    for (WorldStateProp* t : taken)
        WorldStatePropFactory::Return(t);
}

// If the second Return were queued, p would stand in the queue twice and two later Create calls
// would give the same object to two owners.
TEST(WorldStatePropFactory, ASecondReturnIsRefusedSoThePropertyIsNeverHandedOutTwice) {
    WorldStateProp* p = WorldStatePropFactory::Create(E_PropKey::E_ALERTED, true);
    WorldStatePropFactory::Return(p);
    // Counted after the first Return, so that any growth could only come from the second.
    const int unused = WorldStatePropFactory::UnusedCount();
    // Capturing starts after the valid Return, so the single error counted below belongs to the
    // refused one.
    ry::LogCapture log;
    WorldStatePropFactory::Return(p);
    EXPECT_EQ(unused, WorldStatePropFactory::UnusedCount());
    EXPECT_EQ(1, log.ErrorCount());
    EXPECT_TRUE(log.Contains("returned twice"));
}
