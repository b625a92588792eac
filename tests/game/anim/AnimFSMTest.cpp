// The state machine's own contract, driven through a recording probe machine: switching on an
// action, the idle fall-back that writes E_ORDER = E_STOPMOVE on the frame after a state finished,
// queued states, absorbed, failed and unrouted actions, and who holds an action until it goes back
// to its pool. The probe states record the calls the machine makes; they stand in for no game
// state. Also the animation component's choice of machine and its safety without one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/agent/ActionBase.h"
#include "game/agent/ActionFactory.h"
#include "game/agent/Agent.h"
#include "game/agent/AgentOrder.h"
#include "game/agent/WorldStateProp.h"
#include "game/anim/AnimComponent.h"
#include "game/anim/AnimFSM.h"
#include "game/anim/AnimFSMEnemyArcher.h"
#include "game/anim/AnimFSMEnemyDoubleSwordsman.h"
#include "game/anim/AnimFSMEnemyPeasant.h"
#include "game/anim/AnimFSMEnemySwordsman.h"
#include "game/anim/AnimFSMPlayer.h"
#include "game/anim/AnimState.h"
#include "game/anim/AnimStateFactory.h"
#include "game/anim/AnimStateGoTo.h"

using game::ActionFactory;
using game::ActionRef;
using T = ActionFactory::E_Type;

namespace {

// Records every call the machine makes on it into a shared log.
class ProbeState : public game::AnimState {
public:
    // The log is held by reference and shared by the states of one machine, so calls made on
    // different states appear in it in the order they happened. The tests compare that order as a
    // whole.
    ProbeState(ry::Animation& anim, game::Agent& owner, std::string label, std::vector<std::string>& log)
        : AnimState(anim, owner), m_label(std::move(label)), m_log(log) {}

    // E_COUNT is the bound of the type loops below and no action carries it, so with this default
    // HandleNewAction turns down each action it is offered.
    T absorbs = T::E_COUNT;       // the action type HandleNewAction takes over (E_COUNT: none)
    int finishAfterUpdates = -1;  // finishes itself in its n-th update (-1: never)
    // This handle counts as one user of the action. As long as it is set, the action stays out of
    // its pool, so it has to be emptied when the state ends.
    ActionRef action;             // the action it carries out, held until it is deactivated

    // The update count restarts here, so finishAfterUpdates counts from the latest activation and
    // not over the whole life of the state. The action is null when the machine starts idle or a
    // queued state, which is why the log text falls back to "none".
    void OnActivate(const ActionRef& a) override {
        m_log.push_back(m_label + ".activate(" + (a ? ActionFactory::ClassName(a->Type) : "none") + ")");
        m_updates = 0;
        AnimState::OnActivate(a);
    }
    // Closes the action before letting go of it: success is written through the handle first, then
    // the handle is emptied. The check is needed because a state may run without an action, as
    // idle does.
    void OnDeactivate() override {
        m_log.push_back(m_label + ".deactivate");
        if (action)
            action->SetSuccess();
        // Without this the action would still be counted as in use, and the count checks in
        // TearDown and in the tests would fail.
        action = nullptr;
    }
    // Logged separately from deactivate so a test can tell an interrupted state from one that
    // finished by itself: the first logs release and then deactivate, the second only deactivate.
    void Release() override {
        m_log.push_back(m_label + ".release");
        AnimState::Release();
    }
    // Returning true tells the machine that the running state has taken the action over and no
    // switch is needed. False leaves the action to the machine's normal switch.
    bool HandleNewAction(const ActionRef& a) override {
        if (a->Type != absorbs)
            return false;
        m_log.push_back(m_label + ".absorb(" + ActionFactory::ClassName(a->Type) + ")");
        // The older action ends as a success before the assignment below drops its handle;
        // afterwards nothing here could reach it to mark it.
        if (action)
            action->SetSuccess();
        action = a;
        return true;
    }
    void Update() override {
        m_log.push_back(m_label + ".update");
        // The count is raised before the comparison, so the first update compares 1. With
        // finishAfterUpdates = 2 the first call does nothing and the second finishes the state; -1
        // is not reached.
        if (++m_updates == finishAfterUpdates)
            SetFinished(true);
    }

protected:
    void Initialize(const ActionRef& a) override { action = a; }

private:
    std::string m_label;
    std::vector<std::string>& m_log;
    int m_updates = 0;
};

// Three probe states: 0 idle, 1 takes ActionGoTo, 2 takes ActionAttack; nothing else is routed.
class ProbeFSM : public game::AnimFSM {
public:
    // The order of the labels fixes the state indices that DoAction and the tests use: idle 0,
    // goto 1, attack 2. Each state gets the same log.
    ProbeFSM(ry::Animation& anim, game::Agent& owner, std::vector<std::string>& log) : AnimFSM(anim, owner) {
        for (const char* label : {"idle", "goto", "attack"})
            AnimStates.push_back(std::make_unique<ProbeState>(anim, owner, label, log));
    }
    void DoAction(const ActionRef& a) override {
        if (!a)
            return;
        // E_GOTO gives 1, E_ATTACK gives 2 and any other type gives kNotRouted. No type leads to
        // 0, so even E_IDLE is unrouted in this machine, which the test of the dropped action
        // relies on.
        DoActionTo(a, a->Type == T::E_GOTO ? 1 : a->Type == T::E_ATTACK ? 2 : kNotRouted);
    }
    const char* TypeName() const override { return "ProbeFSM"; }
    // The cast holds because the constructor fills the list with ProbeState objects only. The
    // index is not checked, so it has to be 0, 1 or 2.
    ProbeState& State(int i) { return static_cast<ProbeState&>(*AnimStates[static_cast<size_t>(i)]); }
};

// A world state without the property reads as E_NONE, so a missing order shows up as a failed
// comparison and not as a null access.
game::AgentOrder::E_OrderType OrderOf(const game::Agent& agent) {
    const game::WorldStateProp* prop = agent.WorldState.GetWSProperty(game::E_PropKey::E_ORDER);
    return prop ? prop->GetOrder() : game::AgentOrder::E_OrderType::E_NONE;
}

class AnimFSMTest : public testing::Test {
protected:
    // The machine is built but not started, so each test calls Initialize itself and sees its log
    // entries. The pool count is taken as a baseline because the factory's counts are shared by
    // the whole process, not owned by the fixture.
    void SetUp() override {
        object = rt.CreateGameObject("Fighter");
        anim = object->AddComponent<ry::Animation>();
        agent = object->AddComponent<game::Agent>();
        fsm = std::make_unique<ProbeFSM>(*anim, *agent, log);
        inUseAtStart = ActionFactory::InUseCount();
    }
    // The machine goes first because its states may still hold handles to actions. Counting before
    // that would report an action that a running state rightly carries.
    void TearDown() override {
        fsm.reset();
        EXPECT_EQ(ActionFactory::InUseCount(), inUseAtStart) << "an action never went back to its pool";
    }

    ry::Runtime rt;
    ry::GameObject* object = nullptr;
    ry::Animation* anim = nullptr;
    game::Agent* agent = nullptr;
    std::vector<std::string> log;
    std::unique_ptr<ProbeFSM> fsm;
    int inUseAtStart = 0;
};

TEST_F(AnimFSMTest, InitializeActivatesIdleWithNoAction) {
    fsm->Initialize();
    EXPECT_EQ(fsm->CurrentStateIndex(), 0);
    EXPECT_EQ(fsm->DefaultAnimState, fsm->AnimStates[0].get());
    EXPECT_EQ(fsm->NextAnimState, nullptr);
    EXPECT_FALSE(fsm->State(0).IsFinished());
    // A single entry also proves that Initialize activates without updating; the first update
    // belongs to UpdateAnimStates.
    EXPECT_EQ(log, (std::vector<std::string>{"idle.activate(none)"}));
}

// Idle has not finished when the action arrives, so it is released before it is deactivated, and
// only then does the new state start. No update is needed in between, which is why the log holds
// three entries and none of them is an update.
TEST_F(AnimFSMTest, RoutedActionSwitchesInTheSameCall) {
    fsm->Initialize();
    log.clear();
    fsm->DoAction(ActionFactory::Create(T::E_GOTO));
    EXPECT_EQ(fsm->CurrentStateIndex(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"idle.release", "idle.deactivate", "goto.activate(ActionGoTo)"}));
    EXPECT_TRUE(fsm->State(0).IsFinished());
    EXPECT_FALSE(fsm->State(1).IsFinished());
}

TEST_F(AnimFSMTest, FinishedStateFallsBackToIdleOnTheNextUpdateAndEndsTheOrder) {
    fsm->Initialize();
    fsm->State(1).finishAfterUpdates = 2;
    fsm->DoAction(ActionFactory::Create(T::E_GOTO));
    // The order is written by hand because the test bypasses whatever would normally give it. The
    // E_STOPMOVE seen later can then come only from the machine's fall-back.
    agent->WorldState.SetWSProperty(game::E_PropKey::E_ORDER, game::AgentOrder::E_OrderType::E_GOTO);

    fsm->UpdateAnimStates();  // first update of the go-to state
    fsm->UpdateAnimStates();  // the state finishes during this update...
    EXPECT_EQ(fsm->CurrentStateIndex(), 1);
    EXPECT_EQ(OrderOf(*agent), game::AgentOrder::E_OrderType::E_GOTO) << "the order ends only on the next frame";
    log.clear();
    // The state finished in update 2, and update 3 deactivates it, starts idle and already updates
    // idle in the same call. There is no frame without an updated state, and no release is logged
    // because the state ended by itself.
    fsm->UpdateAnimStates();  // ...and the machine falls back here
    EXPECT_EQ(fsm->CurrentStateIndex(), 0);
    EXPECT_EQ(OrderOf(*agent), game::AgentOrder::E_OrderType::E_STOPMOVE);
    EXPECT_EQ(log, (std::vector<std::string>{"goto.deactivate", "idle.activate(none)", "idle.update"}));
}

// Differs from the idle fall-back in one point that matters to the agent: with a state waiting in
// NextAnimState the machine goes on to that state and leaves E_ORDER as it was.
TEST_F(AnimFSMTest, QueuedStateTakesOverWithoutEndingTheOrder) {
    fsm->Initialize();
    fsm->State(1).finishAfterUpdates = 1;
    fsm->DoAction(ActionFactory::Create(T::E_GOTO));
    agent->WorldState.SetWSProperty(game::E_PropKey::E_ORDER, game::AgentOrder::E_OrderType::E_GOTO);
    // Queued after DoAction and before the update in which the go-to state finishes. With
    // finishAfterUpdates = 1 that is the next call; the call after it makes the switch.
    fsm->NextAnimState = fsm->AnimStates[2].get();
    fsm->UpdateAnimStates();
    log.clear();
    fsm->UpdateAnimStates();
    EXPECT_EQ(fsm->CurrentStateIndex(), 2);
    // The queue holds one state and is emptied on use, so the attack state is not started again
    // when it finishes. It starts with no action, as the log shows.
    EXPECT_EQ(fsm->NextAnimState, nullptr);
    EXPECT_EQ(OrderOf(*agent), game::AgentOrder::E_OrderType::E_GOTO);
    EXPECT_EQ(log, (std::vector<std::string>{"goto.deactivate", "attack.activate(none)", "attack.update"}));
}

TEST_F(AnimFSMTest, AbsorbedActionSwitchesNothing) {
    fsm->Initialize();
    fsm->State(1).absorbs = T::E_GOTO;
    fsm->DoAction(ActionFactory::Create(T::E_GOTO));
    // Kept in a named handle so the last check can compare it with the action the state holds. The
    // first action was passed as a temporary and is held by the state alone.
    ActionRef second = ActionFactory::Create(T::E_GOTO);
    fsm->NextAnimState = fsm->AnimStates[2].get();
    log.clear();
    fsm->DoAction(second);
    EXPECT_EQ(fsm->CurrentStateIndex(), 1);
    EXPECT_EQ(fsm->NextAnimState, nullptr) << "an absorbed action clears the queued state";
    // The single entry shows that the running state was neither released nor activated again: it
    // swapped its action while it kept running.
    EXPECT_EQ(log, (std::vector<std::string>{"goto.absorb(ActionGoTo)"}));
    EXPECT_EQ(fsm->State(1).action, second);
}

TEST_F(AnimFSMTest, UnroutedActionIsDroppedAndGoesBackToItsPool) {
    fsm->Initialize();
    const int unused = ActionFactory::UnusedCount(T::E_IDLE);
    {
        // The inner scope ends the sender's handle before the pool is counted again. While the
        // handle lives, the action counts as in use although the machine has dropped it.
        ActionRef idle = ActionFactory::Create(T::E_IDLE);
        const int unusedAfterCreate = ActionFactory::UnusedCount(T::E_IDLE);
        log.clear();
        fsm->DoAction(idle);
        EXPECT_TRUE(idle->IsActive()) << "a dropped action is not marked";
        EXPECT_EQ(idle->HandleCount(), 1) << "nothing but the sender holds a dropped action";
        EXPECT_EQ(ActionFactory::UnusedCount(T::E_IDLE), unusedAfterCreate);
    }
    EXPECT_EQ(fsm->CurrentStateIndex(), 0);
    EXPECT_TRUE(log.empty());
    // At least as many, not exactly as many: if Create had to make a new object because none was
    // unused, the pool ends with one more than it had at the start.
    EXPECT_GE(ActionFactory::UnusedCount(T::E_IDLE), unused);
    EXPECT_EQ(ActionFactory::InUseCount(), inUseAtStart);
}

TEST_F(AnimFSMTest, CarriedActionLivesUntilItsStateIsReplaced) {
    fsm->Initialize();
    // A plain pointer on purpose, since it does not count as a handle. Reading through it below is
    // valid only because the go-to state still holds the action at that point.
    const game::ActionBase* goTo = nullptr;
    {
        ActionRef a = ActionFactory::Create(T::E_GOTO);
        goTo = a.Get();
        fsm->DoAction(a);
    }  // the sender lets go: the go-to state's handle keeps the action
    EXPECT_EQ(ActionFactory::InUseCount(), inUseAtStart + 1);
    EXPECT_TRUE(fsm->State(1).action == goTo);
    EXPECT_TRUE(goTo->IsActive());

    // The go-to action goes back to the pool and the attack takes its place as the one carried
    // action, so the count stays at baseline + 1 and does not rise to + 2.
    fsm->DoAction(ActionFactory::Create(T::E_ATTACK));  // replaced: the go-to state finishes with it
    EXPECT_EQ(fsm->CurrentStateIndex(), 2);
    EXPECT_EQ(ActionFactory::InUseCount(), inUseAtStart + 1) << "only the attack is still in use";
    EXPECT_TRUE(fsm->State(1).action.IsEmpty());
}

TEST_F(AnimFSMTest, ResetFinishesEveryRunningStateWithoutStartingAnother) {
    fsm->Initialize();
    fsm->DoAction(ActionFactory::Create(T::E_ATTACK));
    log.clear();
    fsm->Reset();
    // Only the running state is deactivated. There is no idle.activate entry, so after Reset the
    // machine has no running state until Initialize is called again.
    EXPECT_EQ(log, (std::vector<std::string>{"attack.deactivate"}));
    // State 2 was running, state 0 was left at the switch, and state 1 was not activated in this
    // test. All three must report finished, so a state that has not been started counts as
    // finished too.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(fsm->State(i).IsFinished()) << i;
    EXPECT_EQ(ActionFactory::InUseCount(), inUseAtStart);
}

// Initialize on a running machine must not leave the old state active beside idle, nor its action
// in use. The attack is deactivated first, then idle starts as on the first call.
TEST_F(AnimFSMTest, StartingAgainEndsTheRunningStateFirst) {
    fsm->Initialize();
    fsm->DoAction(ActionFactory::Create(T::E_ATTACK));
    log.clear();
    fsm->Initialize();
    EXPECT_EQ(log, (std::vector<std::string>{"attack.deactivate", "idle.activate(none)"}));
    EXPECT_TRUE(fsm->State(2).IsFinished());
    EXPECT_EQ(fsm->CurrentStateIndex(), 0);
    EXPECT_EQ(ActionFactory::InUseCount(), inUseAtStart);
}

// ---- the animation component ------------------------------------------------------------------

class AnimComponentTest : public testing::Test {
protected:
    // Components are added asleep so that TypeOfFSM can be set before the component wakes; the
    // machine already exists when this returns, without a frame having run. Leaving out the agent
    // or the animation gives the incomplete characters of the later tests.
    ry::GameObject* MakeCharacter(game::E_AnimFSMTypes type, bool withAgent = true, bool withAnimation = true) {
        ry::GameObject* o = rt.CreateGameObject("Fighter");
        if (withAnimation)
            o->AddComponentAsleep<ry::Animation>();
        if (withAgent)
            o->AddComponentAsleep<game::Agent>();
        o->AddComponentAsleep<game::AnimComponent>()->TypeOfFSM = type;
        rt.WakeTree(*o);
        return o;
    }

    ry::Runtime rt;
    std::vector<std::string> log;
};

TEST_F(AnimComponentTest, BuildsTheMachineOfItsType) {
    struct Row {
        game::E_AnimFSMTypes type;
        const char* machine;
    };
    const Row rows[] = {{game::E_AnimFSMTypes::Player, "AnimFSMPlayer"},
                        {game::E_AnimFSMTypes::Archer, "AnimFSMEnemyArcher"},
                        {game::E_AnimFSMTypes::Swordsman, "AnimFSMEnemySwordsman"},
                        {game::E_AnimFSMTypes::Peasant, "AnimFSMEnemyPeasant"},
                        {game::E_AnimFSMTypes::DoubleSwordsman, "AnimFSMEnemyDoubleSwordsman"}};
    // One capture spans all five rows, so the check after the loop covers the building of each
    // machine.
    ry::LogCapture capture;
    for (const Row& row : rows) {
        ry::GameObject* o = MakeCharacter(row.type);
        game::AnimComponent* c = o->GetComponent<game::AnimComponent>();
        ASSERT_NE(c->FSM, nullptr) << row.machine;
        EXPECT_STREQ(c->FSM->TypeName(), row.machine);
        EXPECT_EQ(c->Owner, o->GetComponent<game::Agent>());
        EXPECT_EQ(c->AnimationPlayer, o->GetComponent<ry::Animation>());
    }
    EXPECT_FALSE(capture.Contains("unkown type of FSM"));
}

TEST_F(AnimComponentTest, TypeWithoutMachineLogsAndStaysSafe) {
    const game::E_AnimFSMTypes types[] = {game::E_AnimFSMTypes::Musketeer,  game::E_AnimFSMTypes::MiniBoss01,
                                          game::E_AnimFSMTypes::MiniBoss02, game::E_AnimFSMTypes::Boss01,
                                          game::E_AnimFSMTypes::Boss02,     game::E_AnimFSMTypes::Boss03,
                                          game::E_AnimFSMTypes::BossOrochi};
    const int inUse = ActionFactory::InUseCount();
    for (game::E_AnimFSMTypes type : types) {
        // A fresh capture for each type, so a message logged for an earlier type cannot satisfy
        // the check for this one.
        ry::LogCapture capture;
        ry::GameObject* o = MakeCharacter(type);
        // The text must match the logged message letter for letter, its spelling included.
        // "Fighter" is the object name given in MakeCharacter.
        EXPECT_TRUE(capture.Contains("Fighter unkown type of FSM")) << ry::EnumName(type);
        game::AnimComponent* c = o->GetComponent<game::AnimComponent>();
        EXPECT_EQ(c->FSM, nullptr);
        rt.StepFrames(3);
        // Offers each action type there is. Create may give back an empty handle for a type, so
        // the handle is tested before it is passed on.
        for (int t = 0; t < static_cast<int>(T::E_COUNT); ++t)
            if (ActionRef a = ActionFactory::Create(static_cast<T>(t)))
                c->HandleAction(a);
        c->Activate(o->GetTransform());
        c->Deactivate();
        rt.StepFrames(2);
        EXPECT_EQ(o->GetComponent<game::Agent>()->BlackBoard.ActionHandlerCount(), 0)
            << "a component without a machine handles nothing";
    }
    EXPECT_EQ(ActionFactory::InUseCount(), inUse);
}

TEST_F(AnimComponentTest, MissingAgentOrAnimationLogsAndStaysSafe) {
    for (bool withAgent : {false, true}) {
        ry::LogCapture capture;
        // The two rounds each leave out exactly one part: first an Animation without an Agent,
        // then an Agent without an Animation.
        ry::GameObject* o = MakeCharacter(game::E_AnimFSMTypes::Swordsman, withAgent, !withAgent);
        EXPECT_TRUE(capture.Contains("AnimComponent needs an Agent and an Animation"));
        game::AnimComponent* c = o->GetComponent<game::AnimComponent>();
        EXPECT_EQ(c->FSM, nullptr);
        c->HandleAction(ActionFactory::Create(T::E_GOTO));
        rt.StepFrames(2);
    }
}

// Through real frames: the component updates its machine every frame, ignores failed actions and
// registers with its blackboard on its first frame.
TEST_F(AnimComponentTest, DrivesItsMachineEveryFrame) {
    ry::GameObject* o = MakeCharacter(game::E_AnimFSMTypes::Player);
    auto* c = o->GetComponent<game::AnimComponent>();
    auto* agent = o->GetComponent<game::Agent>();
    // The probe replaces the real machine before the first frame, so it is the probe that the
    // component initializes and updates. Both are built on the same animation player and agent.
    c->FSM = std::make_unique<ProbeFSM>(*c->AnimationPlayer, *agent, log);
    auto& probe = static_cast<ProbeFSM&>(*c->FSM);
    const int inUse = ActionFactory::InUseCount();

    rt.Step(1.0f / 60.0f);  // first frame: Initialize, then the idle state's first update
    EXPECT_EQ(log, (std::vector<std::string>{"idle.activate(none)", "idle.update"}));
    EXPECT_EQ(agent->BlackBoard.ActionHandlerCount(), 1);

    ActionRef failed = ActionFactory::Create(T::E_GOTO);
    // Marked as failed before it is handed over. The go-to type is one the probe does route, so
    // only the failure can explain why nothing is logged.
    failed->SetFailed();
    log.clear();
    c->HandleAction(failed);
    EXPECT_TRUE(log.empty()) << "a failed action changes nothing";
    EXPECT_EQ(probe.CurrentStateIndex(), 0);
    EXPECT_EQ(failed->HandleCount(), 1);
    // The test's own handle is the last one, and it has to go before the count can return to the
    // baseline.
    failed = nullptr;
    EXPECT_EQ(ActionFactory::InUseCount(), inUse);

    // The action switches the probe to state 1 at once. The next frame makes its only update and
    // finishes it, and the frame after that falls back to idle.
    probe.State(1).finishAfterUpdates = 1;
    c->HandleAction(ActionFactory::Create(T::E_GOTO));
    agent->WorldState.SetWSProperty(game::E_PropKey::E_ORDER, game::AgentOrder::E_OrderType::E_GOTO);
    rt.Step(1.0f / 60.0f);  // the go-to state runs once and finishes
    EXPECT_EQ(probe.CurrentStateIndex(), 1);
    EXPECT_EQ(OrderOf(*agent), game::AgentOrder::E_OrderType::E_GOTO);
    rt.Step(1.0f / 60.0f);  // the frame after: back to idle, order over
    EXPECT_EQ(probe.CurrentStateIndex(), 0);
    EXPECT_EQ(OrderOf(*agent), game::AgentOrder::E_OrderType::E_STOPMOVE);
    EXPECT_EQ(ActionFactory::InUseCount(), inUse);
}

// The five real machines with whatever concrete states are registered: a routed action lands on
// its state in the same call when that state's class is registered; a slot whose class is not
// registered reports it once and drops the action, which goes back to its pool.
TEST_F(AnimComponentTest, RealMachinesRouteEachActionToItsState) {
    // Each row carries the machine's own static tables: route turns an action type into a state
    // index, kindAt turns that index into a kind of state. The test compares the running machine
    // with these tables, so a change in routing needs no change here.
    struct Machine {
        game::E_AnimFSMTypes type;
        int (*route)(T);
        game::E_AnimStateKind (*kindAt)(int);
    };
    const Machine machines[] = {
        {game::E_AnimFSMTypes::Player, &game::AnimFSMPlayer::StateIndexFor, &game::AnimFSMPlayer::StateKindAt},
        {game::E_AnimFSMTypes::Swordsman, &game::AnimFSMEnemySwordsman::StateIndexFor,
         &game::AnimFSMEnemySwordsman::StateKindAt},
        {game::E_AnimFSMTypes::Peasant, &game::AnimFSMEnemyPeasant::StateIndexFor,
         &game::AnimFSMEnemyPeasant::StateKindAt},
        {game::E_AnimFSMTypes::Archer, &game::AnimFSMEnemyArcher::StateIndexFor,
         &game::AnimFSMEnemyArcher::StateKindAt},
        {game::E_AnimFSMTypes::DoubleSwordsman, &game::AnimFSMEnemyDoubleSwordsman::StateIndexFor,
         &game::AnimFSMEnemyDoubleSwordsman::StateKindAt},
    };
    const int inUse = ActionFactory::InUseCount();
    for (const Machine& m : machines) {
        ry::LogCapture capture;
        ry::GameObject* o = MakeCharacter(m.type);
        auto* c = o->GetComponent<game::AnimComponent>();
        // The machine is started by its first frame, so the current index is meaningful only after
        // this step.
        rt.Step(1.0f / 60.0f);
        game::AnimFSM& fsm = *c->FSM;
        const bool idleThere = game::AnimStateFactory::IsRegistered(game::E_AnimStateKind::Idle);
        EXPECT_EQ(fsm.CurrentStateIndex(), idleThere ? 0 : -1);
        for (int t = 0; t < static_cast<int>(T::E_COUNT); ++t) {
            const T type = static_cast<T>(t);
            const int index = m.route(type);
            if (index == game::AnimFSM::kNotRouted || !idleThere)
                continue;
            // Puts the machine back into idle for each type. Otherwise the state left by the
            // previous action would still be running and could absorb or drop the next one.
            fsm.Initialize();
            capture.Clear();
            ActionRef a = ActionFactory::Create(type);
            c->HandleAction(a);
            const game::E_AnimStateKind kind = m.kindAt(index);
            if (game::AnimStateFactory::IsRegistered(kind)) {
                EXPECT_EQ(fsm.CurrentStateIndex(), index) << fsm.TypeName() << " " << ry::EnumName(type);
            } else {
                EXPECT_EQ(fsm.CurrentStateIndex(), 0) << fsm.TypeName() << " " << ry::EnumName(type);
                EXPECT_TRUE(capture.Contains(std::string(" has no ") + game::AnimStateFactory::ClassName(kind)))
                    << fsm.TypeName() << " " << ry::EnumName(type);
                EXPECT_EQ(a->HandleCount(), 1) << "the dropped action is held by nobody else";
            }
        }
        // Ends the last running state so its action is let go before the character is destroyed
        // and the pool is counted.
        fsm.Reset();
        ry::Destroy(o);
        rt.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(ActionFactory::InUseCount(), inUse);
}

TEST_F(AnimComponentTest, MissingStateClassIsReportedOnce) {
    // The go-to state's class is taken out of the factory for this test and put back after it.
    struct Unregistered {
        Unregistered() { game::AnimStateFactory::Register(game::E_AnimStateKind::GoTo, nullptr); }
        ~Unregistered() { game::AnimStateFactory::Register<game::AnimStateGoTo>(game::E_AnimStateKind::GoTo); }
    } unregistered;
    // Has to exist before the character is made, because the missing class is first reported while
    // the machine is being built.
    ry::LogCapture capture;
    ry::GameObject* o = MakeCharacter(game::E_AnimFSMTypes::Swordsman);
    EXPECT_TRUE(capture.Contains("no state class registered for AnimStateGoTo"));
    auto* c = o->GetComponent<game::AnimComponent>();
    const int inUse = ActionFactory::InUseCount();
    c->HandleAction(ActionFactory::Create(T::E_GOTO));
    c->HandleAction(ActionFactory::Create(T::E_GOTO));
    // Two go-to actions are dropped but only one message is expected, so a missing class does not
    // fill the log when an enemy is ordered to walk again and again.
    EXPECT_EQ(capture.Count("Fighter: AnimFSMEnemySwordsman has no AnimStateGoTo for ActionGoTo"), 1);
    EXPECT_EQ(ActionFactory::InUseCount(), inUse) << "the dropped go-to actions went back to their pool";
    rt.StepFrames(2);
}

}  // namespace
