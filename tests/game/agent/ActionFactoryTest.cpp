/*
 * Checks how actions are pooled: a handle counts the users of an action, the last one to let go
 * sends it back to the queue of its type, and creating one takes from that queue before
 * constructing anything. Most reset tests fill an action, release it, fetch the same object again
 * and look at which fields were cleared and which kept their old values. The pools outlive a
 * single test, so counts are compared with values read beforehand rather than with zero.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AgentTestScene.h"
#include "engine/core/Log.h"
#include "game/agent/ActionAttack.h"
#include "game/agent/ActionCombatMove.h"
#include "game/agent/ActionDamageBlocked.h"
#include "game/agent/ActionFactory.h"
#include "game/agent/ActionGoTo.h"
#include "game/agent/ActionMove.h"
#include "game/agent/ActionRoll.h"
#include "game/agent/ActionRotate.h"
#include "game/agent/ActionTeleport.h"
#include "game/agent/ActionWeaponShow.h"

using game::ActionBase;
using game::ActionFactory;
using game::ActionHandle;
using game::ActionRef;
using Type = ActionFactory::E_Type;

namespace {

// Hands out `T`s until the one at `target` comes back (the queue is first in, first out), keeps
// that one and lets the others go.
template <class T>
ActionHandle<T> TakeBack(const ActionBase* target) {
    // Keeps the wrong ones alive during the search. Released at once, they would go to the back of
    // the queue and could come round again.
    std::vector<ActionHandle<T>> others;
    // Read once before the loop, because creating lowers it. It also caps the loop at what is
    // queued, so the search constructs no new action.
    const int queued = ActionFactory::UnusedCount(T::kType);
    for (int k = 0; k < queued; ++k) {
        ActionHandle<T> a = ActionFactory::Create<T>();
        // Returning destroys the others, which puts them back in the queue.
        if (a.Get() == target)
            return a;
        others.push_back(std::move(a));
    }
    return ActionHandle<T>();
}

// Uses an action once, lets it go, and hands the same object out again.
template <class T>
ActionHandle<T> Recycle(const std::function<void(T&)>& fill) {
    ActionHandle<T> first = ActionFactory::Create<T>();
    fill(*first);
    // Stays valid after the handle lets go, since a released action is kept in the pool and not
    // deleted.
    const ActionBase* raw = first.Get();
    // Must come before the search: while this handle holds the action it is not in the queue and
    // could not be found.
    first.Reset();
    EXPECT_TRUE(raw->IsUnused());
    ActionHandle<T> again = TakeBack<T>(raw);
    EXPECT_EQ(raw, again.Get());
    return again;
}

// The baseline is read when the fixture is built, before the test body runs. TearDown runs after
// the body's local handles are gone but while the runtime and its agents still exist, so an action
// held by an agent would be reported too.
class ActionFactoryTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(baseline, ActionFactory::InUseCount()) << "this test kept an action alive"; }
    ry::Runtime rt;
    const int baseline = ActionFactory::InUseCount();  // live actions of anyone else
};

}  // namespace

TEST_F(ActionFactoryTest, ConstructsANewActionOnlyWhenItsQueueIsEmpty) {
    // The handles are stored on purpose: dropped straight away, the actions would return to the
    // queue and the loop below would never end.
    std::vector<ActionRef> drained;
    while (ActionFactory::UnusedCount(Type::E_INJURY) > 0)
        drained.push_back(ActionFactory::Create(Type::E_INJURY));
    const int pooled = ActionFactory::PooledCount();
    ActionRef fresh = ActionFactory::Create(Type::E_INJURY);
    // The pooled count covers actions in use as well as queued ones, so it rises only when one is
    // constructed. Reusing the action further down leaves it at the same value.
    EXPECT_EQ(pooled + 1, ActionFactory::PooledCount());
    EXPECT_TRUE(fresh->IsActive());
    EXPECT_EQ(Type::E_INJURY, fresh->Type);

    const ActionBase* raw = fresh.Get();
    fresh.Reset();
    // Exactly one, because the drained actions are still held.
    EXPECT_EQ(1, ActionFactory::UnusedCount(Type::E_INJURY));
    ActionRef again = ActionFactory::Create(Type::E_INJURY);
    EXPECT_EQ(raw, again.Get()) << "the returned action is handed out again";
    EXPECT_TRUE(again->IsActive());
    EXPECT_EQ(pooled + 1, ActionFactory::PooledCount());
}

TEST_F(ActionFactoryTest, EveryTypeMakesItsOwnClass) {
    for (int t = 0; t < static_cast<int>(Type::E_COUNT); ++t) {
        const auto type = static_cast<Type>(t);
        // The one type without a class; creating it is refused, as the next test shows.
        if (type == Type::E_ATTACK_JUMP)
            continue;
        ActionRef a = ActionFactory::Create(type);
        ASSERT_TRUE(a) << t;
        EXPECT_EQ(type, a->Type);
        // An attack describes its target and status as well, so its text is not the bare class
        // name.
        if (type != Type::E_ATTACK) {
            EXPECT_EQ(ActionFactory::ClassName(type), a->ToString());
        }
    }
}

TEST_F(ActionFactoryTest, AJumpAttackHasNoClassAndIsRefusedWithAnError) {
    const int pooled = ActionFactory::PooledCount();
    ry::LogCapture log;
    EXPECT_FALSE(ActionFactory::Create(Type::E_ATTACK_JUMP));
    // E_COUNT is one past the last type and -3 lies below the first, so both ends of the range are
    // covered along with the type that has no class.
    EXPECT_FALSE(ActionFactory::Create(Type::E_COUNT));
    EXPECT_FALSE(ActionFactory::Create(static_cast<Type>(-3)));
    // One line for each of the three refusals; unlike a missing sprite, repeats are not silenced.
    EXPECT_EQ(3, log.Count("no Action to create"));
    EXPECT_EQ(pooled, ActionFactory::PooledCount());
    EXPECT_EQ(baseline, ActionFactory::InUseCount());
}

TEST_F(ActionFactoryTest, NewActionsStartWithTheirDefaults) {
    // The temporary handle lives until the end of the statement, so the field is read while the
    // action is still held, and the action goes back right after.
    EXPECT_EQ(game::E_MoveType::Forward, ActionFactory::Create<game::ActionMove>()->MoveType);
    EXPECT_TRUE(ActionFactory::Create<game::ActionWeaponShow>()->Show);
    auto rotate = ActionFactory::Create<game::ActionRotate>();
    EXPECT_EQ(1.0f, rotate->RotationModifier);
    auto move = ActionFactory::Create<game::ActionCombatMove>();
    EXPECT_EQ(game::E_MoveType::Forward, move->MoveType);
    EXPECT_EQ(game::E_MotionType::Walk, move->MotionType);
    EXPECT_EQ(game::E_AttackType::None, ActionFactory::Create<game::ActionAttack>()->AttackType);
}

TEST_F(ActionFactoryTest, ARecycledAttackLosesTargetMoveAndFlagsButKeepsItsDirection) {
    // The agent stays alive in the runtime for the whole test, so an empty target later means the
    // reset cleared it, not that the agent was destroyed.
    game::Agent* enemy = agent_test::MakeAgent(rt, "Enemy");
    auto attack = Recycle<game::ActionAttack>([&](game::ActionAttack& a) {
        a.Target = ry::Ref<game::Agent>(enemy);
        a.AttackType = game::E_AttackType::O;
        a.AttackDir = ry::Vector3(0.0f, 0.0f, -1.0f);
        a.Hit = true;
        a.AttackPhaseDone = true;
        // Leaves the action finished, so the check for an active one below shows that handing it
        // out again restores its status.
        a.SetSuccess();
    });
    EXPECT_TRUE(attack->IsActive());
    EXPECT_TRUE(attack->Target.IsEmpty());
    EXPECT_TRUE(attack->Data.IsEmpty());
    EXPECT_FALSE(attack->Hit);
    EXPECT_FALSE(attack->AttackPhaseDone);
    EXPECT_EQ(game::E_AttackType::None, attack->AttackType);
    // The direction survives the reset, so whoever reuses an attack and relies on it has to set it
    // again.
    EXPECT_EQ(ry::Vector3(0.0f, 0.0f, -1.0f), attack->AttackDir);
}

TEST_F(ActionFactoryTest, ARecycledCombatMoveKeepsItsTarget) {
    game::Agent* hero = agent_test::MakeAgent(rt, "Hero");
    auto move = Recycle<game::ActionCombatMove>([&](game::ActionCombatMove& a) {
        a.Target = ry::Ref<game::Agent>(hero);
        a.DistanceToMove = 3.0f;
        a.MinDistanceToTarget = 1.0f;
        a.MoveType = game::E_MoveType::Backward;
        a.MotionType = game::E_MotionType::Run;
    });
    // The old target is still there after reuse, unlike in an attack or a rotation. Code that
    // creates a combat move must set or clear the target itself, or it gets the one of the
    // previous user.
    EXPECT_EQ(hero, move->Target.Get());
    EXPECT_EQ(0.0f, move->DistanceToMove);
    EXPECT_EQ(0.0f, move->MinDistanceToTarget);
    EXPECT_EQ(game::E_MoveType::Forward, move->MoveType);
    EXPECT_EQ(game::E_MotionType::Walk, move->MotionType);
}

TEST_F(ActionFactoryTest, ARecycledRotateHasNoTargetAZeroDirectionAndModifierOne) {
    game::Agent* hero = agent_test::MakeAgent(rt, "Hero");
    auto rotate = Recycle<game::ActionRotate>([&](game::ActionRotate& a) {
        a.Target = ry::Ref<game::Agent>(hero);
        a.Direction = ry::Vector3(1.0f, 0.0f, 0.0f);
        a.RotationModifier = 3.0f;
    });
    EXPECT_TRUE(rotate->Target.IsEmpty());
    // A rotation clears its direction, while an attack and a roll keep theirs; the rule differs
    // from class to class.
    EXPECT_EQ(ry::Vector3(0.0f), rotate->Direction);
    EXPECT_EQ(1.0f, rotate->RotationModifier);
}

TEST_F(ActionFactoryTest, OtherRecycledActionsResetOnlyWhatTheirClassResets) {
    game::Agent* hero = agent_test::MakeAgent(rt, "Hero");
    auto blocked = Recycle<game::ActionDamageBlocked>([&](game::ActionDamageBlocked& a) {
        a.Attacker = ry::Ref<game::Agent>(hero);
        a.BreakBlock = true;
    });
    EXPECT_FALSE(blocked->BreakBlock);
    // Only the flag is reset; the attacker of the previous use remains.
    EXPECT_EQ(hero, blocked->Attacker.Get());

    auto roll = Recycle<game::ActionRoll>([&](game::ActionRoll& a) {
        a.ToTarget = ry::Ref<game::Agent>(hero);
        a.Direction = ry::Vector3(1.0f, 0.0f, 0.0f);
    });
    EXPECT_TRUE(roll->ToTarget.IsEmpty());
    // The target goes but the direction stays, so a roll with no target still carries the old one.
    EXPECT_EQ(ry::Vector3(1.0f, 0.0f, 0.0f), roll->Direction);

    auto teleport = Recycle<game::ActionTeleport>([&](game::ActionTeleport& a) {
        a.ShowParticle = true;
        a.FadeGui = true;
    });
    EXPECT_FALSE(teleport->ShowParticle);
    EXPECT_FALSE(teleport->FadeGui);

    auto goTo = Recycle<game::ActionGoTo>([&](game::ActionGoTo& a) {
        a.FinalPosition = ry::Vector3(5.0f, 0.0f, 5.0f);
        a.Motion = game::E_MotionType::Sprint;
    });
    // Neither of the two fields is reset: destination and motion both come back as the last user
    // left them.
    EXPECT_EQ(ry::Vector3(5.0f, 0.0f, 5.0f), goTo->FinalPosition);
    EXPECT_EQ(game::E_MotionType::Sprint, goTo->Motion);

    auto show = Recycle<game::ActionWeaponShow>([&](game::ActionWeaponShow& a) { a.Show = false; });
    EXPECT_FALSE(show->Show) << "Show is set by the constructor only";
}

TEST_F(ActionFactoryTest, AnActionGoesBackExactlyWhenItsLastHandleLetsGo) {
    ActionRef creator = ActionFactory::Create(Type::E_DEATH);
    const ActionBase* raw = creator.Get();
    ActionRef state = creator;  // a state carrying it out
    ActionRef list = state;     // the blackboard's active list
    // Copying a handle adds a user but no action: three handles, yet one action in use.
    EXPECT_EQ(3, raw->HandleCount());
    EXPECT_EQ(baseline + 1, ActionFactory::InUseCount());

    creator.Reset();
    // Assigning drops the old action's count from 2 to 1 and takes a new idle action, so two are
    // in use: this one and the death still held by the list.
    state = ActionFactory::Create(Type::E_IDLE);  // replaced by a newer action
    EXPECT_TRUE(raw->IsActive());
    EXPECT_EQ(baseline + 2, ActionFactory::InUseCount());

    // Moving hands the share over without touching the count, and leaves the source empty.
    ActionRef moved = std::move(list);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(1, raw->HandleCount());
    // Assigning null releases like Reset. This was the last handle, so the action returns to its
    // queue here, and only the idle one is left in use.
    moved = nullptr;
    EXPECT_TRUE(raw->IsUnused());
    EXPECT_EQ(baseline + 1, ActionFactory::InUseCount());
    state.Reset();
    state.Reset();  // letting go twice does nothing more
    EXPECT_EQ(baseline, ActionFactory::InUseCount());
}

TEST_F(ActionFactoryTest, HandlesConvertByTheActionsType) {
    ActionRef any = ActionFactory::Create(Type::E_GOTO);
    EXPECT_TRUE(any.Is<game::ActionGoTo>());
    EXPECT_FALSE(any.Is<game::ActionAttack>());
    // Asking for the wrong class gives an empty handle, so the result can be tested instead of
    // checking the type first.
    EXPECT_TRUE(any.As<game::ActionAttack>().IsEmpty());
    ActionHandle<game::ActionGoTo> goTo = any.As<game::ActionGoTo>();
    ASSERT_TRUE(goTo);
    EXPECT_TRUE(goTo == any);
    EXPECT_EQ(2, goTo->HandleCount());
    ActionRef back = goTo;  // derived to base
    EXPECT_EQ(3, back->HandleCount());
    // On a moved handle the conversion takes over its share: the source becomes empty and the
    // count stays at 3, held by goTo, back and taken.
    ActionHandle<game::ActionGoTo> taken = std::move(any).As<game::ActionGoTo>();
    EXPECT_TRUE(any.IsEmpty());
    EXPECT_EQ(3, taken->HandleCount());
}

TEST_F(ActionFactoryTest, ReportListsTheActionsInUse) {
    ActionRef a = ActionFactory::Create(Type::E_ROLL);
    ActionRef b = ActionFactory::Create(Type::E_BLOCK);
    ActionRef c = ActionFactory::Create(Type::E_USE_LEVER);
    // Released before the report, so the block action must not be listed although it was created
    // between the other two.
    b.Reset();
    ry::LogCapture log;
    ActionFactory::Report();
    const auto& lines = log.Lines();
    // One heading line, then a line per action in use: the baseline ones, the roll and the lever.
    ASSERT_EQ(static_cast<size_t>(baseline + 3), lines.size());
    EXPECT_EQ("Action Factory m_ActionsInAction " + std::to_string(baseline + 2), lines[0].text);
    // Counted from the end, because actions already in use before this test would be listed first.
    EXPECT_EQ("E_ROLL", lines[lines.size() - 2].text) << "oldest first";
    EXPECT_EQ("E_USE_LEVER", lines[lines.size() - 1].text);
}

TEST_F(ActionFactoryTest, AnAttackNamesItsTargetTypeAndStatus) {
    game::Agent* enemy = agent_test::MakeAgent(rt, "Swordsman01");
    auto attack = ActionFactory::Create<game::ActionAttack>();
    attack->AttackType = game::E_AttackType::X;
    // The parts are class name, target, attack type and status. An attack loses its target on
    // reuse, so "no target" holds for a recycled action as well.
    EXPECT_EQ("HumanActionAttack no target X E_ACTIVE", attack->ToString());
    attack->Target = ry::Ref<game::Agent>(enemy);
    attack->AttackType = game::E_AttackType::Counter;
    attack->SetFailed();
    EXPECT_EQ("HumanActionAttack Swordsman01 Counter E_FAILED", attack->ToString());
    EXPECT_EQ("ActionGoTo", ActionFactory::Create(Type::E_GOTO)->ToString());
}
