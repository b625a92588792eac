// The machines with the game's own states, on real characters (figure, controller, agent, set,
// animation component) standing on the ground: the switch on a go-to, the fall-back to idle on the
// frame after it finished with E_ORDER = E_STOPMOVE, the hero's move state absorbing further
// moves, an idle dropped by an attacking enemy, the two-sword fighter's death and knockdown slots,
// and every action back in its pool at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "game/agent/ActionBase.h"
#include "game/agent/ActionFactory.h"
#include "game/agent/ActionGoTo.h"
#include "game/agent/ActionMove.h"
#include "game/agent/Agent.h"
#include "game/agent/AgentOrder.h"
#include "game/agent/WorldStateProp.h"
#include "game/anim/AnimComponent.h"
#include "game/anim/AnimFSM.h"
#include "game/anim/AnimState.h"
#include "game/anim/AnimStateFactory.h"

using game::ActionFactory;
using game::ActionRef;
using T = ActionFactory::E_Type;
using Order = game::AgentOrder::E_OrderType;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AnimMachineWithStates : public testing::Test {
protected:
    // Skipping here keeps the test body from running, but TearDown still runs. The skip leaves
    // this function before the ground is made and the pool count is taken.
    void SetUp() override {
        for (game::E_AnimStateKind k : {game::E_AnimStateKind::Idle, game::E_AnimStateKind::GoTo,
                                        game::E_AnimStateKind::Move, game::E_AnimStateKind::AttackMelee})
            if (!game::AnimStateFactory::IsRegistered(k)) {
                GTEST_SKIP() << game::AnimStateFactory::ClassName(k) << " is not registered";
            }
        ry::GameObject* ground = rt.CreateGameObject("Ground");
        ground->SetLayer(10);
        // The box is 1 high and centred at -0.5, so its top face lies at y = 0, the height at
        // which the characters are placed.
        ground->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<ry::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
        inUse = ActionFactory::InUseCount();
    }
    // Destroying the characters and running a frame lets their states give up the actions they
    // still carry, so the count below sees only actions that are really stuck.
    void TearDown() override {
        for (ry::GameObject* o : characters)
            ry::Destroy(o);
        rt.Step(kFrame);
        // After a skip inUse still has its initial 0 and is no baseline to compare with.
        if (!IsSkipped()) {
            EXPECT_EQ(ActionFactory::InUseCount(), inUse) << "an action never went back to its pool";
        }
    }
    // Builds the character through the content loader, so the set and the machine type are chosen
    // by name as in data. The controller is 1.8 high with its centre at 0.9, so its feet are at y
    // = 0 on the ground. Returns null when nothing could be made, which the callers check.
    game::AnimComponent* Character(const char* figure, const char* set, const char* fsm, float x) {
        std::vector<ry::ContentError> errors;
        const std::string text = std::string(R"({"prefab": ")") + figure + R"(", "name": "Character",
            "position": [)" + std::to_string(x) +
                                 R"(, 0, 0],
            "components": [
                {"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8},
                {"type": "Agent"}, {"type": ")" +
                                 set + R"("}, {"type": "AnimComponent", "TypeOfFSM": ")" + fsm + R"("}]})";
        ry::GameObject* o = ry::ContentLoader::InstantiateText(text, "character.json", errors);
        // Content errors fail the test even when an object comes back, since a character with a
        // part missing could pass or fail for the wrong reason.
        for (const ry::ContentError& e : errors)
            ADD_FAILURE() << e.Text();
        if (!o)
            return nullptr;
        // Remembered so that TearDown can destroy it. The list's size also spaces out the
        // characters in the last test.
        characters.push_back(o);
        return o->GetComponent<game::AnimComponent>();
    }
    static Order OrderOf(game::AnimComponent& c) {
        const game::WorldStateProp* p = c.Owner->WorldState.GetWSProperty(game::E_PropKey::E_ORDER);
        return p ? p->GetOrder() : Order::E_NONE;
    }

    ry::Runtime rt;
    std::vector<ry::GameObject*> characters;
    int inUse = 0;
};

TEST_F(AnimMachineWithStates, EnemyGoesToAPointAndFallsBackToIdleTheFrameAfter) {
    game::AnimComponent* c = Character("Prefabs/Figures/Swordsman", "AnimSetEnemySwordsMan", "Swordsman", 0.0f);
    ASSERT_NE(c, nullptr);
    rt.Step(kFrame);  // first frame: the machine starts in idle
    ASSERT_EQ(c->FSM->CurrentStateIndex(), 0);

    // Created by its class and not by type number, so the handle gives access to the go-to fields.
    // They are filled in before HandleAction because the state starts within that call.
    auto goTo = ActionFactory::Create<game::ActionGoTo>();
    goTo->FinalPosition = {0.0f, 0.0f, 0.1f};  // already within reach: the state ends in its first update
    goTo->Motion = game::E_MotionType::Walk;
    c->HandleAction(goTo);
    EXPECT_EQ(c->FSM->CurrentStateIndex(), 1) << "switched in the same call";
    // Set by hand, so the change to E_STOPMOVE two frames later can be put down to the machine.
    c->Owner->WorldState.SetWSProperty(game::E_PropKey::E_ORDER, Order::E_GOTO);

    rt.Step(kFrame);  // the go-to state arrives and finishes
    EXPECT_TRUE(c->FSM->CurrentAnimState->IsFinished());
    EXPECT_EQ(c->FSM->CurrentStateIndex(), 1);
    EXPECT_EQ(OrderOf(*c), Order::E_GOTO);
    rt.Step(kFrame);  // the frame after
    EXPECT_EQ(c->FSM->CurrentStateIndex(), 0);
    EXPECT_EQ(OrderOf(*c), Order::E_STOPMOVE);
    EXPECT_TRUE(goTo->IsSuccess());
    // The one handle left is the test's own. A second one would mean that the state still holds
    // the action after idle took over.
    EXPECT_EQ(goTo->HandleCount(), 1) << "the finished state let go of its action";
}

TEST_F(AnimMachineWithStates, HeroMoveStateAbsorbsTheNextMove) {
    game::AnimComponent* c = Character("Prefabs/Figures/Hero", "AnimSetPlayer", "Player", 0.0f);
    ASSERT_NE(c, nullptr);
    rt.Step(kFrame);
    c->Owner->BlackBoard.DesiredDirection = {0.0f, 0.0f, 1.0f};
    auto first = ActionFactory::Create<game::ActionMove>();
    c->HandleAction(first);
    ASSERT_EQ(c->FSM->CurrentStateIndex(), 2);
    // Kept to show below that the very same state object is still running, together with the check
    // that it has not finished.
    game::AnimState* moving = c->FSM->CurrentAnimState;
    rt.Step(kFrame);
    auto second = ActionFactory::Create<game::ActionMove>();
    c->HandleAction(second);
    EXPECT_EQ(c->FSM->CurrentAnimState, moving) << "no switch";
    EXPECT_FALSE(moving->IsFinished());
    EXPECT_TRUE(first->IsSuccess());
    // The counts separate the two moves: the first is held by the test alone (1), the second by
    // the test and the state (2).
    EXPECT_EQ(first->HandleCount(), 1) << "the state now holds only the newer move";
    EXPECT_EQ(second->HandleCount(), 2);
}

TEST_F(AnimMachineWithStates, IdleGivenToAnAttackingEnemyIsDropped) {
    game::AnimComponent* c = Character("Prefabs/Figures/Swordsman", "AnimSetEnemySwordsMan", "Swordsman", 0.0f);
    ASSERT_NE(c, nullptr);
    rt.Step(kFrame);
    ry::LogCapture capture;
    c->HandleAction(ActionFactory::Create(T::E_ATTACK));
    ASSERT_EQ(c->FSM->CurrentStateIndex(), 4);
    // No frame runs between the two actions, so the attack state is certainly still current when
    // the idle arrives.
    ActionRef idle = ActionFactory::Create(T::E_IDLE);
    c->HandleAction(idle);
    EXPECT_EQ(c->FSM->CurrentStateIndex(), 4);
    EXPECT_TRUE(idle->IsActive()) << "a dropped action stays active";
    EXPECT_EQ(idle->HandleCount(), 1);
    // Read while the test still holds the idle action. Letting go of it must then raise the count
    // by exactly one, which shows that nobody else kept a handle.
    const int unused = ActionFactory::UnusedCount(T::E_IDLE);
    idle = nullptr;
    EXPECT_EQ(ActionFactory::UnusedCount(T::E_IDLE), unused + 1) << "back in its pool once the sender let go";
}

TEST_F(AnimMachineWithStates, TwoSwordFighterOrdersDeathBeforeKnockdown) {
    // These three states are needed by this test alone, so they are checked here and not in SetUp,
    // where a missing one would skip the other tests too.
    for (game::E_AnimStateKind k :
         {game::E_AnimStateKind::Injury, game::E_AnimStateKind::Death, game::E_AnimStateKind::Knockdown})
        if (!game::AnimStateFactory::IsRegistered(k))
            GTEST_SKIP() << game::AnimStateFactory::ClassName(k);
    struct Row {
        T type;
        int index;
    };
    // Each row gets a new character, so no action meets the state left by the one before. The
    // expected indices fix the order of the slots: injury 6, death 7, knockdown 8.
    for (Row r : {Row{T::E_INJURY, 6}, Row{T::E_DEATH, 7}, Row{T::E_KNOCKDOWN, 8}}) {
        // The list's size is read before Character adds to it, so the three stand at x = 0, 3 and
        // 6, apart from each other and well within the 40 wide ground.
        game::AnimComponent* c = Character("Prefabs/Figures/DoubleSwordsman", "AnimSetEnemyDoubleSwordsman",
                                           "DoubleSwordsman", 3.0f * static_cast<float>(characters.size()));
        ASSERT_NE(c, nullptr);
        rt.Step(kFrame);
        c->HandleAction(ActionFactory::Create(r.type));
        EXPECT_EQ(c->FSM->CurrentStateIndex(), r.index) << ry::EnumName(r.type);
    }
}

}  // namespace
