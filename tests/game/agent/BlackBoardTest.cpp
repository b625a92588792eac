/*
 * Drives an agent's BlackBoard directly, without the agent's own frame updates, to pin how it
 * takes in orders, passes actions on and keeps its derived facts and emotions. An order goes
 * through OrderAdd, which either records it as wishes and facts or refuses it, and gives it back
 * to the pool both ways. An action goes through ActionAdd to the registered handlers, and a later
 * Update writes its outcome to the world state and lets it go. Orders and actions come from shared
 * pools, so the counts are compared with a value read earlier in the same test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AgentTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/agent/ActionAttack.h"
#include "game/agent/ActionAttackWhirl.h"
#include "game/agent/ActionBlock.h"
#include "game/agent/ActionCombatMove.h"
#include "game/agent/ActionDamageBlocked.h"
#include "game/agent/ActionGoTo.h"
#include "game/agent/ActionInjury.h"
#include "game/agent/ActionPlayAnim.h"
#include "game/agent/ActionUseLever.h"
#include "game/agent/ActionWeaponShow.h"
#include "game/agent/AgentOrderFactory.h"

using game::ActionFactory;
using game::AgentOrder;
using game::AgentOrderFactory;
using game::BlackBoard;
using game::E_PropKey;
using OrderType = AgentOrder::E_OrderType;

namespace {

// A hero at the origin with its blackboard; the tests drive the blackboard directly (no frames).
class BlackBoardTest : public ::testing::Test {
protected:
    // bb points into the hero component, so it is valid as long as the hero exists; no test here
    // destroys the hero.
    void SetUp() override {
        hero = agent_test::MakeAgent(rt, "Hero");
        bb = &hero->BlackBoard;
    }
    // The hook is static and outlives the fixture, so it is taken off here to keep one test's hook
    // from being called in the next.
    void TearDown() override { BlackBoard::SetPlayerStopMoveHook(nullptr); }

    bool Fact(E_PropKey key) const {
        const game::WorldStateProp* p = hero->WorldState.GetWSProperty(key);
        return p && p->GetBool();
    }
    // Uses the property without a null check, which relies on the creation of the hero having set
    // E_ORDER.
    OrderType CurrentOrder() const { return hero->WorldState.GetWSProperty(E_PropKey::E_ORDER)->GetOrder(); }
    // Writes the fact directly and skips the acceptance rules, so a test can start from any
    // current order, even one that would refuse every new order.
    void SetCurrentOrder(OrderType type) { hero->WorldState.SetWSProperty(E_PropKey::E_ORDER, type); }

    // Sets each field it can, because a pooled order keeps the values of its last use. The
    // blackboard hands the order back to the pool inside OrderAdd, so the pointer is not used
    // after that call.
    void Give(OrderType type, const ry::Vector3& position = ry::Vector3(0.0f), game::Agent* target = nullptr) {
        AgentOrder* order = AgentOrderFactory::Create(type);
        order->Position = position;
        order->Direction = ry::Vector3(0.0f, 0.0f, 1.0f);
        order->Target = ry::Ref<game::Agent>(target);
        // The modifier, attack type and interaction differ from what the blackboard holds after a
        // reset, so a value that was not copied shows up.
        order->MoveSpeedModifier = 0.75f;
        order->AttackType = game::E_AttackType::O;
        order->Interaction = game::E_InteractionType::On;
        bb->OrderAdd(order);
    }

    ry::Runtime rt;
    game::Agent* hero = nullptr;
    BlackBoard* bb = nullptr;
};

// The acceptance table uses this array as a range ending at kAllOrders + 6. A new entry here needs
// that number changed as well.
constexpr OrderType kAllOrders[] = {OrderType::E_NONE,  OrderType::E_GOTO, OrderType::E_ATTACK,
                                    OrderType::E_DODGE, OrderType::E_USE,  OrderType::E_STOPMOVE};

}  // namespace

// Tries each of the six current orders against each of the six incoming ones, 36 pairs in all. An
// attack can be broken off by a dodge alone, while a dodge or a use lets nothing in.
TEST_F(BlackBoardTest, AnOrderIsTakenInOnlyWhenTheCurrentOrderAllowsIt) {
    // Which new orders each current order lets in.
    const struct {
        OrderType current;
        std::vector<OrderType> accepted;
    } table[] = {
        {OrderType::E_NONE, {kAllOrders, kAllOrders + 6}},
        {OrderType::E_GOTO, {kAllOrders, kAllOrders + 6}},
        {OrderType::E_STOPMOVE, {kAllOrders, kAllOrders + 6}},
        {OrderType::E_ATTACK, {OrderType::E_DODGE}},
        {OrderType::E_DODGE, {}},
        {OrderType::E_USE, {}},
    };
    for (const auto& row : table) {
        for (OrderType incoming : kAllOrders) {
            SCOPED_TRACE(std::string(ry::EnumName(row.current)) + " <- " + std::string(ry::EnumName(incoming)));
            const bool expected = std::find(row.accepted.begin(), row.accepted.end(), incoming) != row.accepted.end();
            // Set again for each pair, because an accepted order replaces the current one and
            // would change the row under test.
            SetCurrentOrder(row.current);
            // The query and the real call are both checked, so they cannot drift apart.
            EXPECT_EQ(expected, bb->IsOrderAddPossible(incoming));
            Give(incoming);
            EXPECT_EQ(expected ? incoming : row.current, CurrentOrder());
        }
    }
}

TEST_F(BlackBoardTest, EveryOrderGoesBackToThePoolAndStaysReadable) {
    const int inUse = AgentOrderFactory::InUseCount();
    // A use order lets nothing in, which makes the next order certain to be refused.
    SetCurrentOrder(OrderType::E_USE);
    AgentOrder* refused = AgentOrderFactory::Create(OrderType::E_GOTO);
    refused->Position = ry::Vector3(4.0f, 0.0f, 4.0f);
    bb->OrderAdd(refused);
    EXPECT_TRUE(refused->IsInPool());
    EXPECT_EQ(ry::Vector3(4.0f, 0.0f, 4.0f), refused->Position);
    EXPECT_EQ(ry::Vector3(0.0f), bb->DesiredPosition) << "a refused order changes nothing";

    SetCurrentOrder(OrderType::E_NONE);
    AgentOrder* accepted = AgentOrderFactory::Create(OrderType::E_GOTO);
    accepted->Position = ry::Vector3(4.0f, 0.0f, 4.0f);
    bb->OrderAdd(accepted);
    EXPECT_TRUE(accepted->IsInPool());
    // Two orders were created and both went back, one refused and one accepted, so the count ends
    // where it began.
    EXPECT_EQ(inUse, AgentOrderFactory::InUseCount());
}

TEST_F(BlackBoardTest, AGoToOrderRecordsTheWish) {
    Give(OrderType::E_GOTO, ry::Vector3(3.0f, 0.0f, 1.0f));
    // The fact was true from creation; the order clears it so that the hero counts as not yet
    // there.
    EXPECT_FALSE(Fact(E_PropKey::E_AT_TARGET_POS));
    EXPECT_EQ(ry::Vector3(3.0f, 0.0f, 1.0f), bb->DesiredPosition);
    EXPECT_EQ(ry::Vector3(0.0f, 0.0f, 1.0f), bb->DesiredDirection);
    EXPECT_EQ(0.75f, bb->MoveSpeedModifier);
}

// The reach is a little longer than WeaponRange: with a range of 2.0, a target at 2.2 is still in
// and one at 2.21 is out. Having no target counts as in range.
TEST_F(BlackBoardTest, AnAttackOrderTellsWhetherTheTargetIsInWeaponRange) {
    bb->WeaponRange = 2.0f;
    const struct {
        const char* what;
        bool hasTarget;
        float distance;
        bool inRange;
    } cases[] = {
        {"2.2 units away", true, 2.2f, true},
        {"2.21 units away", true, 2.21f, false},
        {"no target", false, 0.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game::Agent* enemy =
            c.hasTarget ? agent_test::MakeAgent(rt, "Enemy", ry::Vector3(0.0f, 0.0f, c.distance)) : nullptr;
        // The attack order of the previous case would refuse another attack, and the old facts
        // would then be checked a second time.
        SetCurrentOrder(OrderType::E_NONE);
        Give(OrderType::E_ATTACK, ry::Vector3(0.0f), enemy);
        EXPECT_EQ(c.inRange, Fact(E_PropKey::E_IN_WEAPONS_RANGE));
        EXPECT_EQ(enemy, bb->DesiredTarget.Get());
        EXPECT_EQ(game::E_AttackType::O, bb->DesiredAttackType);
        EXPECT_EQ(ry::Vector3(0.0f, 0.0f, 1.0f), bb->DesiredDirection);
    }
}

// The limit itself is included: a target at 1.0 counts as reached and one at 1.01 does not.
TEST_F(BlackBoardTest, AUseOrderAtExactlyOneUnitCountsAsAtTheTarget) {
    const struct {
        float distance;
        bool atTarget;
    } cases[] = {{1.0f, true}, {0.5f, true}, {1.01f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        // A use order refuses all others, so without this line the later cases would have no
        // effect.
        SetCurrentOrder(OrderType::E_NONE);
        Give(OrderType::E_USE, ry::Vector3(c.distance, 0.0f, 0.0f));
        EXPECT_EQ(c.atTarget, Fact(E_PropKey::E_AT_TARGET_POS));
        EXPECT_TRUE(Fact(E_PropKey::E_USE_WORLD_OBJECT));
        EXPECT_EQ(ry::Vector3(c.distance, 0.0f, 0.0f), bb->DesiredPosition);
        EXPECT_EQ(game::E_InteractionType::On, bb->Interaction);
    }
}

TEST_F(BlackBoardTest, DodgeAndStopOrdersRecordDirectionAndPosition) {
    Give(OrderType::E_DODGE);
    EXPECT_EQ(ry::Vector3(0.0f, 0.0f, 1.0f), bb->DesiredDirection);
    // The dodge order would block the go-to that follows.
    SetCurrentOrder(OrderType::E_NONE);
    hero->GetTransform().SetPosition(ry::Vector3(2.0f, 0.0f, 7.0f));
    // Clears E_AT_TARGET_POS and puts a far position into the wish, so the stop order has both to
    // change.
    Give(OrderType::E_GOTO, ry::Vector3(9.0f, 0.0f, 9.0f));
    Give(OrderType::E_STOPMOVE, ry::Vector3(9.0f, 0.0f, 9.0f));
    EXPECT_TRUE(Fact(E_PropKey::E_AT_TARGET_POS));
    // A stop order makes the hero's present position the wish. The position carried by the order,
    // 9 0 9, is ignored.
    EXPECT_EQ(ry::Vector3(2.0f, 0.0f, 7.0f), bb->DesiredPosition);
}

TEST_F(BlackBoardTest, ActionAddDeliversToEveryHandlerInRegistrationOrder) {
    std::vector<std::string> calls;
    auto* first = hero->GetGameObject().AddComponent<agent_test::RecordingHandler>();
    auto* second = hero->GetGameObject().AddComponent<agent_test::RecordingHandler>();
    first->label = "first";
    second->label = "second";
    // Both handlers write to one list, which is what makes their relative order visible; separate
    // lists would not show it.
    first->order = second->order = &calls;
    bb->ActionHandlerAdd(first);
    bb->ActionHandlerAdd(second);
    // Adding a handler again does nothing, otherwise it would be given each action twice.
    bb->ActionHandlerAdd(first);  // already registered
    EXPECT_EQ(2, bb->ActionHandlerCount());

    bb->IdleTimer = 5.0f;
    bb->ActionAdd(ActionFactory::Create(ActionFactory::E_Type::E_ROLL));
    // Adding an action counts as activity and restarts the idle time.
    EXPECT_EQ(0.0f, bb->IdleTimer);
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), calls);
    EXPECT_EQ(1, bb->ActionCount());
    EXPECT_EQ(ActionFactory::E_Type::E_ROLL, bb->ActionGet(0)->Type);

    bb->ActionHandlerRemove(first);
    bb->ActionAdd(ActionFactory::Create(ActionFactory::E_Type::E_IDLE));
    // After the removal just the second handler is called again, and the two earlier entries stay
    // in the list.
    EXPECT_EQ((std::vector<std::string>{"first", "second", "second"}), calls);
}

TEST_F(BlackBoardTest, AHandlerThatWasDestroyedIsNoLongerCalled) {
    ry::GameObject* brainObject = rt.CreateGameObject("Brain");
    auto* brain = brainObject->AddComponent<agent_test::RecordingHandler>();
    bb->ActionHandlerAdd(brain);
    rt.Destroy(brainObject);
    // The frame gives the destruction time to take effect before the next action is sent out.
    rt.StepFrames(1);
    bb->ActionAdd(ActionFactory::Create(ActionFactory::E_Type::E_IDLE));  // must not touch the dead handler
    // With no live handler the action is still kept, so storing it does not depend on delivery.
    EXPECT_EQ(1, bb->ActionCount());
    auto* other = hero->GetGameObject().AddComponent<agent_test::RecordingHandler>();
    bb->ActionHandlerAdd(other);
    // Had the dead entry stayed in the list, the count would be 2.
    EXPECT_EQ(1, bb->ActionHandlerCount()) << "the dead handler is forgotten";
}

// Update finishes one completed action per call. The go-to and the animation write different
// facts, which shows how far each call got.
TEST_F(BlackBoardTest, TwoFinishedActionsAreProcessedInTwoUpdates) {
    bb->DesiredPosition = ry::Vector3(1.0f, 0.0f, 1.0f);
    hero->WorldState.SetWSProperty(E_PropKey::E_AT_TARGET_POS, false);
    hero->WorldState.SetWSProperty(E_PropKey::E_PLAY_ANIM, true);
    bb->DesiredAnimation = "bow";
    auto goTo = ActionFactory::Create<game::ActionGoTo>();
    // Equal to DesiredPosition, which is what lets the finished go-to set E_AT_TARGET_POS; a go-to
    // that ended elsewhere leaves the fact alone.
    goTo->FinalPosition = ry::Vector3(1.0f, 0.0f, 1.0f);
    auto play = ActionFactory::Create<game::ActionPlayAnim>();
    bb->ActionAdd(goTo);
    bb->ActionAdd(play);
    goTo->SetSuccess();
    play->SetSuccess();
    // A plain pointer keeps no hold on the action. It is taken before the handle is dropped, so
    // the pooled action can still be looked at later.
    const game::ActionBase* goToRaw = goTo.Get();
    // With the test's own handles gone, the blackboard holds the last ones, and removing an action
    // there sends it back to the pool.
    goTo.Reset();
    play.Reset();
    // Counted while both actions are still out: the first update brings it down by one and the
    // second by two.
    const int inUse = ActionFactory::InUseCount();

    ry::LogCapture log;
    bb->Update();
    EXPECT_EQ(1, bb->ActionCount());
    EXPECT_TRUE(Fact(E_PropKey::E_AT_TARGET_POS));
    EXPECT_TRUE(Fact(E_PropKey::E_PLAY_ANIM)) << "the second action waits for the next update";
    EXPECT_TRUE(goToRaw->IsUnused()) << "nobody holds the finished go-to any more";
    EXPECT_EQ(inUse - 1, ActionFactory::InUseCount());
    EXPECT_TRUE(log.Contains("ActionGoTo is done, setting E_AT_TARGET_POS to true"));

    bb->Update();
    EXPECT_EQ(0, bb->ActionCount());
    EXPECT_FALSE(Fact(E_PropKey::E_PLAY_ANIM));
    // Finishing the animation clears the wish along with its fact, so the same animation is not
    // asked for again.
    EXPECT_EQ("", bb->DesiredAnimation);
    EXPECT_EQ(inUse - 2, ActionFactory::InUseCount());
}

// The blackboard and the state share the action through counted handles. Removing it from the
// blackboard drops one handle, and the action returns to the pool when the last one goes.
TEST_F(BlackBoardTest, AFinishedActionStillHeldByItsStateGoesBackOnlyWhenTheStateLetsGo) {
    auto state = ActionFactory::Create<game::ActionInjury>();
    bb->ActionAdd(state);
    state->SetSuccess();
    bb->Update();
    EXPECT_EQ(0, bb->ActionCount());
    // Reading through the handle is valid here because it keeps the action out of the pool, so its
    // result has not been wiped for reuse.
    EXPECT_TRUE(state->IsSuccess()) << "still the state's: not returned";
    const game::ActionBase* raw = state.Get();
    state.Reset();
    EXPECT_TRUE(raw->IsUnused());
}

TEST_F(BlackBoardTest, FinishedActionsWriteTheirOutcome) {
    // One finished action together with the fact it may write, the value of that fact before and
    // after the update, and an optional log line; a null logLine means the log is not checked.
    struct Case {
        const char* what;
        game::ActionRef action;
        E_PropKey key;
        bool before;
        bool after;
        const char* logLine;
    };
    auto goToThere = ActionFactory::Create<game::ActionGoTo>();
    goToThere->FinalPosition = ry::Vector3(5.0f, 0.0f, 0.0f);  // not where the hero wants to be
    goToThere->SetSuccess();
    auto hide = ActionFactory::Create<game::ActionWeaponShow>();
    hide->Show = false;
    hide->SetSuccess();
    auto show = ActionFactory::Create<game::ActionWeaponShow>();
    // Show is left at its default, which the expected line with True relies on.
    show->SetSuccess();
    auto lever = ActionFactory::Create<game::ActionUseLever>();
    lever->SetSuccess();
    auto failedAnim = ActionFactory::Create<game::ActionPlayAnim>();
    // A failed action is removed like a successful one but writes no outcome, so the fact stays
    // true and the wish stays in place.
    failedAnim->SetFailed();
    Case cases[] = {
        {"go-to elsewhere", goToThere, E_PropKey::E_AT_TARGET_POS, false, false, nullptr},
        {"weapon put away", hide, E_PropKey::E_WEAPON_IN_HANDS, true, false,
         "ActionWeaponShow is done, setting E_WEAPON_IN_HANDS to False"},
        {"weapon drawn", show, E_PropKey::E_WEAPON_IN_HANDS, false, true,
         "ActionWeaponShow is done, setting E_WEAPON_IN_HANDS to True"},
        {"lever used", lever, E_PropKey::E_USE_WORLD_OBJECT, true, false, nullptr},
        {"failed animation", failedAnim, E_PropKey::E_PLAY_ANIM, true, true, nullptr},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from a known value makes the change, or the lack of one, the work of this
        // action and not of an earlier case.
        hero->WorldState.SetWSProperty(c.key, c.before);
        bb->Interaction = game::E_InteractionType::Off;
        bb->DesiredAnimation = "wave";
        // Moves the table's handle into the blackboard. The local handles above still hold the
        // actions, so this test is about the outcomes and not about the return to the pool.
        bb->ActionAdd(std::move(c.action));
        ry::LogCapture log;
        bb->Update();
        EXPECT_EQ(0, bb->ActionCount());
        EXPECT_EQ(c.after, Fact(c.key));
        if (c.logLine) {
            EXPECT_TRUE(log.Contains(c.logLine));
        }
        if (c.key == E_PropKey::E_USE_WORLD_OBJECT) {
            // Using the lever also uses up the requested interaction, which was Off before the
            // update.
            EXPECT_EQ(game::E_InteractionType::None, bb->Interaction);
        }
        if (c.key == E_PropKey::E_PLAY_ANIM) {
            // Reached by the failed animation alone, whose wish must survive.
            EXPECT_EQ("wave", bb->DesiredAnimation);
        }
    }
}

// Update looks at the target's condition before it settles the range fact, so clearing a dead
// target turns the fact true in the same call.
TEST_F(BlackBoardTest, ATargetThatDiedIsClearedOnTheNextUpdate) {
    game::Agent* enemy = agent_test::MakeAgent(rt, "Enemy", ry::Vector3(0.0f, 0.0f, 10.0f));
    bb->DesiredTarget = ry::Ref<game::Agent>(enemy);
    bb->Update();
    EXPECT_FALSE(Fact(E_PropKey::E_IN_WEAPONS_RANGE)) << "10 units is out of reach";
    EXPECT_EQ(enemy, bb->DesiredTarget.Get());

    // Zero health is enough to make the target count as dead, although its object is still in the
    // scene.
    enemy->BlackBoard.Health = 0.0f;
    bb->Update();
    EXPECT_TRUE(bb->DesiredTarget.IsEmpty());
    EXPECT_TRUE(Fact(E_PropKey::E_IN_WEAPONS_RANGE));
}

// Here the object itself disappears instead of losing its health. The reference has to notice
// that, since following a plain pointer would reach a destroyed agent.
TEST_F(BlackBoardTest, ATargetWhoseObjectIsGoneCountsAsNoTarget) {
    game::Agent* enemy = agent_test::MakeAgent(rt, "Enemy", ry::Vector3(0.0f, 0.0f, 10.0f));
    bb->DesiredTarget = ry::Ref<game::Agent>(enemy);
    bb->Update();
    // Asserted so that the true value at the end is a real change and not the starting state.
    ASSERT_FALSE(Fact(E_PropKey::E_IN_WEAPONS_RANGE));
    rt.Destroy(&enemy->GetGameObject());
    rt.StepFrames(1);
    bb->Update();
    EXPECT_TRUE(bb->DesiredTarget.IsEmpty());
    EXPECT_TRUE(Fact(E_PropKey::E_IN_WEAPONS_RANGE));
}

TEST_F(BlackBoardTest, UpdateCountsIdleTimeAndRechecksTheRange) {
    game::Agent* enemy = agent_test::MakeAgent(rt, "Enemy", ry::Vector3(2.21f, 0.0f, 0.0f));
    bb->DesiredTarget = ry::Ref<game::Agent>(enemy);
    const float before = bb->IdleTimer;
    bb->Update();
    // One call adds one frame time to whatever the timer held, so the check does not depend on its
    // starting value.
    EXPECT_FLOAT_EQ(before + ry::Time::DeltaTime(), bb->IdleTimer);
    EXPECT_FALSE(Fact(E_PropKey::E_IN_WEAPONS_RANGE));
    // The same target moves from 2.21 to 2.2 units, just across the limit for the default range of
    // 2. The fact follows without a new order because each update measures again.
    enemy->GetTransform().SetPosition(ry::Vector3(2.2f, 0.0f, 0.0f));
    bb->Update();
    EXPECT_TRUE(Fact(E_PropKey::E_IN_WEAPONS_RANGE));
}

// The four setters share one rule. A value above Max becomes Max and is not compared with Min
// afterwards: with Min 2 and Max 1, a value of 5 ends at 1 and is not lifted to 2.
TEST_F(BlackBoardTest, EmotionSettersClampMaxFirstThenMin) {
    const struct {
        float min, max, value, expected;
    } cases[] = {
        {0.0f, 1.0f, 5.0f, 1.0f},   {0.0f, 1.0f, -1.0f, 0.0f},
        {0.0f, 1.0f, 0.25f, 0.25f}, {2.0f, 1.0f, 5.0f, 1.0f},  // Min above Max: above Max lands on Max
        {2.0f, 1.0f, 0.5f, 2.0f},                              // ... otherwise below Min lands on Min
        {2.0f, 1.0f, 1.5f, 1.0f},  // between Max and Min: only the order decides, and Max comes first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The four emotions get the same limits, so one expected number per case serves for each
        // of them.
        bb->RageMin = bb->FearMin = bb->DodgeMin = bb->BerserkMin = c.min;
        bb->RageMax = bb->FearMax = bb->DodgeMax = bb->BerserkMax = c.max;
        bb->SetRage(c.value);
        bb->SetFear(c.value);
        bb->SetDodge(c.value);
        bb->SetBerserk(c.value);
        EXPECT_EQ(c.expected, bb->Rage);
        EXPECT_EQ(c.expected, bb->Fear);
        EXPECT_EQ(c.expected, bb->Dodge);
        EXPECT_EQ(c.expected, bb->Berserk);
    }
}

TEST_F(BlackBoardTest, EmotionsDriftEveryPhysicsStep) {
    // The limits are far above the expected values, so that clamping cannot hide a wrong amount.
    bb->RageMax = bb->FearMax = bb->DodgeMax = bb->BerserkMax = 10.0f;
    // Four different rates, so an emotion that used another's rate would give a wrong sum.
    bb->RageModificator = 1.0f;
    bb->BerserkModificator = 2.0f;
    bb->FearModificator = 3.0f;
    bb->DodgeModificator = 4.0f;
    bb->Fear = 1.0f;
    const float dt = ry::Time::FixedDeltaTime();

    // At a physics step of 0.02 s, rage gains 0.02, berserk 0.04 and dodge 0.08, while fear drops
    // from 1 to 0.94.
    bb->UpdateCombatSetting();  // no target: fear falls
    EXPECT_FLOAT_EQ(1.0f * dt, bb->Rage);
    EXPECT_FLOAT_EQ(2.0f * dt, bb->Berserk);
    EXPECT_FLOAT_EQ(1.0f - 3.0f * dt, bb->Fear);
    EXPECT_FLOAT_EQ(4.0f * dt, bb->Dodge);

    game::Agent* enemy = agent_test::MakeAgent(rt, "Enemy");
    bb->DesiredTarget = ry::Ref<game::Agent>(enemy);
    // Set by hand because no frame or sensor runs here; the call reads these facts from the world
    // state.
    hero->WorldState.SetWSProperty(E_PropKey::E_AHEAD_OF_ENEMY, true);
    hero->WorldState.SetWSProperty(E_PropKey::E_IN_BLOCK, true);
    bb->UpdateCombatSetting();  // a target ahead: fear rises; blocking: dodge stays
    // Fear regains the 0.06 it lost in the first call and is back at 1, while dodge keeps the
    // value it had.
    EXPECT_FLOAT_EQ(1.0f, bb->Fear);
    EXPECT_FLOAT_EQ(4.0f * dt, bb->Dodge);
}

TEST_F(BlackBoardTest, EmotionsReactToActions) {
    bb->RageMax = bb->FearMax = bb->DodgeMax = bb->BerserkMax = 100.0f;
    // A minimum of 1 separates an emotion thrown back to its minimum from one that was cleared to
    // 0 or left at 10.
    bb->RageMin = bb->FearMin = bb->DodgeMin = bb->BerserkMin = 1.0f;
    // The modifiers are all different, so each expected number points to the one that was added:
    // an injury gives rage 10 + 4, fear 10 + 2, dodge 10 + 6 and berserk 10 + 8.
    bb->FearInjuryModificator = 2.0f;
    bb->RageInjuryModificator = 4.0f;
    bb->DodgeInjuryModificator = 6.0f;
    bb->BerserkInjuryModificator = 8.0f;
    bb->FearBlockModificator = 3.0f;
    bb->RageBlockModificator = 5.0f;
    bb->BerserkBlockModificator = 7.0f;
    bb->DodgeAttackModificator = 9.0f;
    bb->FearAttackModificator = 11.0f;

    auto broken = ActionFactory::Create<game::ActionDamageBlocked>();
    // A broken block has its own amounts: rage rises by 2 and fear by 1, half of their injury
    // modifiers 4 and 2. Without the flag, the block modifiers 5, 3 and 7 apply to rage, fear and
    // berserk.
    broken->BreakBlock = true;
    auto blocked = ActionFactory::Create<game::ActionDamageBlocked>();
    auto backward = ActionFactory::Create<game::ActionCombatMove>();
    backward->MoveType = game::E_MoveType::Backward;
    // Keeps its default MoveType, which is not Backward, and therefore must leave the emotions
    // unchanged.
    auto forward = ActionFactory::Create<game::ActionCombatMove>();
    auto injury = ActionFactory::Create<game::ActionInjury>();
    auto whirl = ActionFactory::Create<game::ActionAttackWhirl>();
    auto attack = ActionFactory::Create<game::ActionAttack>();
    auto block = ActionFactory::Create<game::ActionBlock>();
    // The table holds plain pointers; the handles above keep the actions alive until the loop is
    // done. Whirl, attack, block and backing off each send one emotion to its minimum of 1.
    const struct {
        const char* what;
        const game::ActionBase* action;
        float rage, fear, dodge, berserk;  // starting from 10 each
    } cases[] = {
        {"block broken", broken.Get(), 12.0f, 11.0f, 10.0f, 10.0f},
        {"hit blocked", blocked.Get(), 15.0f, 13.0f, 10.0f, 17.0f},
        {"injury", injury.Get(), 14.0f, 12.0f, 16.0f, 18.0f},
        {"whirl", whirl.Get(), 10.0f, 10.0f, 10.0f, 1.0f},
        {"attack", attack.Get(), 1.0f, 21.0f, 19.0f, 10.0f},
        {"block", block.Get(), 10.0f, 10.0f, 1.0f, 10.0f},
        {"backing off", backward.Get(), 10.0f, 1.0f, 10.0f, 10.0f},
        {"closing in", forward.Get(), 10.0f, 10.0f, 10.0f, 10.0f},
        {"no action", nullptr, 10.0f, 10.0f, 10.0f, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set back for each case, otherwise the changes would add up from row to row.
        bb->Rage = bb->Fear = bb->Dodge = bb->Berserk = 10.0f;
        // This overload reacts to an action, while the one without an argument applies the drift
        // of a physics step. A null action is accepted and changes nothing.
        bb->UpdateCombatSetting(c.action);
        EXPECT_FLOAT_EQ(c.rage, bb->Rage);
        EXPECT_FLOAT_EQ(c.fear, bb->Fear);
        EXPECT_FLOAT_EQ(c.dodge, bb->Dodge);
        EXPECT_FLOAT_EQ(c.berserk, bb->Berserk);
    }
}

// Gives nearly every checked field a value that Reset would not produce, then separates what is
// cleared from what is kept. A field added to the blackboard should be put in one of the two
// groups here.
TEST_F(BlackBoardTest, ResetClearsLiveStateAndKeepsTuningAndHandlers) {
    auto* handler = hero->GetGameObject().AddComponent<agent_test::RecordingHandler>();
    bb->ActionHandlerAdd(handler);
    bb->MaxHealth = 250;
    bb->WeaponRange = 3.5f;
    // Different minimums show that rage, fear and dodge return to their own lower limits and not
    // to zero.
    bb->RageMin = 0.5f;
    bb->FearMin = 0.25f;
    bb->DodgeMin = 0.125f;
    bb->Berserk = 0.75f;
    bb->MotionType = game::E_MotionType::Run;
    bb->WeaponState = game::E_WeaponState::Ready;
    bb->WeaponToSelect = game::E_WeaponType::Bow;
    bb->Speed = 3.0f;
    bb->Health = 1.0f;
    bb->MoveDir = bb->DesiredPosition = bb->DesiredDirection = ry::Vector3(1.0f);
    bb->Interaction = game::E_InteractionType::On;
    bb->DesiredAnimation = "wave";
    bb->DesiredTarget = ry::Ref<game::Agent>(agent_test::MakeAgent(rt, "Enemy"));
    bb->DesiredAttackType = game::E_AttackType::O;
    bb->DontUpdate = true;
    // One action is also held outside and the other belongs to the blackboard alone, so both ways
    // of letting go are covered.
    auto kept = ActionFactory::Create(ActionFactory::E_Type::E_IDLE);
    bb->ActionAdd(kept);
    bb->ActionAdd(ActionFactory::Create(ActionFactory::E_Type::E_ROLL));
    // Both actions are still out at this point, and the reset should bring back exactly one of
    // them.
    const int inUse = ActionFactory::InUseCount();

    bb->Reset();
    EXPECT_EQ(0, bb->ActionCount());
    EXPECT_EQ(inUse - 1, ActionFactory::InUseCount()) << "the roll nobody else held went back";
    // Reset drops the blackboard's handle without ending the action, so its holder still finds it
    // active.
    EXPECT_TRUE(kept->IsActive());
    EXPECT_EQ(1, bb->ActionHandlerCount());
    // Refilled from the tuned maximum of 250, not from the default of 100.
    EXPECT_EQ(250.0f, bb->Health);
    EXPECT_EQ(3.5f, bb->WeaponRange);
    EXPECT_EQ(0.5f, bb->Rage);
    EXPECT_EQ(0.25f, bb->Fear);
    EXPECT_EQ(0.125f, bb->Dodge);
    EXPECT_EQ(0.75f, bb->Berserk) << "berserk is not reset";
    EXPECT_EQ(game::E_MotionType::None, bb->MotionType);
    EXPECT_EQ(game::E_WeaponState::NotInHands, bb->WeaponState);
    EXPECT_EQ(game::E_WeaponType::None, bb->WeaponToSelect);
    EXPECT_EQ(0.0f, bb->Speed);
    EXPECT_EQ(0.0f, bb->IdleTimer);
    EXPECT_EQ(ry::Vector3(0.0f), bb->MoveDir);
    EXPECT_EQ(ry::Vector3(0.0f), bb->DesiredPosition);
    EXPECT_EQ(ry::Vector3(0.0f), bb->DesiredDirection);
    EXPECT_EQ(game::E_InteractionType::None, bb->Interaction);
    EXPECT_EQ("", bb->DesiredAnimation);
    EXPECT_TRUE(bb->DesiredTarget.IsEmpty());
    EXPECT_EQ(game::E_AttackType::None, bb->DesiredAttackType);
    EXPECT_FALSE(bb->DontUpdate);
}

// Checks the values of a blackboard that belongs to no agent. Some differ from those after Reset:
// DontUpdate is true here and false later, and DesiredAttackType is X here and None later.
TEST(BlackBoard, ANewBlackBoardWaitsForItsFirstReset) {
    const BlackBoard bb;
    EXPECT_TRUE(bb.DontUpdate);
    EXPECT_EQ(100.0f, bb.Health);
    EXPECT_EQ(100, bb.MaxHealth);
    EXPECT_EQ(game::E_AttackType::X, bb.DesiredAttackType);
    EXPECT_EQ(game::E_WeaponType::Katana, bb.WeaponSelected);
    EXPECT_EQ(game::E_WeaponType::None, bb.WeaponToSelect);
    EXPECT_EQ(2.0f, bb.WeaponRange);
    // The ranges are also offered squared, which allows comparing squared distances without a
    // root: a WeaponRange of 2 gives 4.
    EXPECT_EQ(4.0f, bb.sqrWeaponRange());
    EXPECT_EQ(16.0f, bb.sqrCombatRange());
    EXPECT_EQ(1.5f, bb.MaxWalkSpeed);
    EXPECT_TRUE(bb.KnockDownDamageDeadly);
    EXPECT_TRUE(bb.ReactOnHits);
}

TEST_F(BlackBoardTest, StopIsForwardedToTheHeroOnly) {
    // Static so that the lambda can reach it without a capture. A static list also keeps its
    // content when the test is repeated in one process, hence the clear that follows.
    static std::vector<bool> forwarded;
    forwarded.clear();
    BlackBoard::SetPlayerStopMoveHook([](game::Agent*, bool stop) { forwarded.push_back(stop); });
    bb->SetStop(true);
    // The flag is stored for any agent; forwarding it is what depends on IsPlayer.
    EXPECT_TRUE(bb->Stop());
    EXPECT_TRUE(forwarded.empty()) << "not the hero";
    bb->IsPlayer = true;
    bb->SetStop(false);
    bb->SetStop(true);
    // The first call came before IsPlayer was set and left no entry, so the list holds the later
    // two in call order.
    EXPECT_EQ((std::vector<bool>{false, true}), forwarded);
}

TEST_F(BlackBoardTest, ActionQueriesFindTheAttackAndRefuseBadIndexes) {
    bb->ActionAdd(ActionFactory::Create(ActionFactory::E_Type::E_GOTO));
    // A go-to is not an attack, and the query answers with an empty handle when it finds none.
    EXPECT_TRUE(bb->ActionGetAttackAction().IsEmpty());
    auto attack = ActionFactory::Create<game::ActionAttack>();
    bb->ActionAdd(attack);
    bb->ActionAdd(ActionFactory::Create(ActionFactory::E_Type::E_ATTACK));
    // Two attacks are present, and the one that was added first is returned.
    EXPECT_EQ(attack.Get(), bb->ActionGetAttackAction().Get());
    ry::LogCapture log;
    // Three actions make 0 to 2 the valid indexes. Both 3 and -1 give an empty handle and one
    // logged error each.
    EXPECT_TRUE(bb->ActionGet(3).IsEmpty());
    EXPECT_TRUE(bb->ActionGet(-1).IsEmpty());
    EXPECT_EQ(2, log.ErrorCount());
}

// An active action is finished by whoever holds it. When the blackboard has the last handle nobody
// can do that, so Update drops the action instead of keeping it forever.
TEST_F(BlackBoardTest, AnActiveActionNobodyElseHoldsIsLetGoOnTheNextUpdate) {
    auto held = ActionFactory::Create<game::ActionAttack>();  // a state still carries it out
    bb->ActionAdd(held);
    bb->ActionAdd(ActionFactory::Create(ActionFactory::E_Type::E_ATTACK));  // abandoned: nobody can finish it
    EXPECT_EQ(2, bb->ActionCount());
    // Counts both attacks, so the drop by one below is the abandoned action going back to the
    // pool.
    const int inUse = ActionFactory::InUseCount();
    bb->Update();
    EXPECT_EQ(1, bb->ActionCount());
    EXPECT_EQ(held.Get(), bb->ActionGet(0).Get());
    EXPECT_EQ(inUse - 1, ActionFactory::InUseCount());
    // The action with an outside holder is untouched: it is still in the list and still active.
    EXPECT_TRUE(held->IsActive());
}
