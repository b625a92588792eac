/*
 * Checks the Agent component itself: what its state queries read, what creation and reset put into
 * its BlackBoard and WorldState, when it updates, and how it handles collisions, teleports and
 * content loading. Most tests create an agent with MakeAgent, change blackboard fields directly
 * and then ask the agent. That order matters, because creation resets the blackboard and would
 * overwrite values set earlier.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AgentTestScene.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "game/agent/Agent.h"

using game::Agent;
using game::E_PropKey;

namespace {

class AgentTest : public ::testing::Test {
protected:
    // A fact that was never set reads as false here. Tests that must tell unset from false ask
    // IsWSPropertySet instead.
    bool Fact(const Agent& a, E_PropKey key) const {
        const game::WorldStateProp* p = a.WorldState.GetWSProperty(key);
        return p && p->GetBool();
    }
    ry::Runtime rt;
};

}  // namespace

// The cases sit on both sides of the limit: 0.001 is alive and exactly 0 is not. Full health does
// not help an agent whose object is inactive.
TEST_F(AgentTest, IsAliveNeedsHealthAboveZeroAndAnActiveObject) {
    const struct {
        float health;
        bool active;
        bool alive;
    } cases[] = {{0.001f, true, true}, {0.0f, true, false}, {-5.0f, true, false}, {100.0f, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "health " << c.health << (c.active ? " active" : " inactive"));
        Agent* agent = agent_test::MakeAgent(rt, "Enemy");
        agent->BlackBoard.Health = c.health;
        agent->GetGameObject().SetActive(c.active);
        EXPECT_EQ(c.alive, agent->IsAlive());
    }
}

TEST_F(AgentTest, AnAgentUnderAnInactiveParentIsNotAlive) {
    ry::GameObject* group = rt.CreateGameObject("Wave");
    Agent* agent = agent_test::MakeAgent(rt, "Enemy");
    // The agent's own object is never switched off, so the answer must take its parents into
    // account as well.
    agent->GetTransform().SetParent(&group->GetTransform());
    group->SetActive(false);
    EXPECT_FALSE(agent->IsAlive());
}

// Two of the queries are derived from the motion. Block and BlockingAttack both count as blocking,
// while Knockdown counts as knocked down just when KnockDownDamageDeadly is set too.
TEST_F(AgentTest, BlockingAndKnockedDownFollowTheMotion) {
    using M = game::E_MotionType;
    const struct {
        M motion;
        bool deadly;
        bool blocking;
        bool knockedDown;
    } cases[] = {
        {M::Block, true, true, false},       {M::BlockingAttack, true, true, false}, {M::Knockdown, true, false, true},
        {M::Knockdown, false, false, false}, {M::Injury, true, false, false},        {M::None, true, false, false},
    };
    Agent* agent = agent_test::MakeAgent(rt, "Enemy");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ry::EnumName(c.motion)));
        agent->BlackBoard.MotionType = c.motion;
        agent->BlackBoard.KnockDownDamageDeadly = c.deadly;
        EXPECT_EQ(c.blocking, agent->IsBlocking());
        EXPECT_EQ(c.knockedDown, agent->IsKnockedDown());
    }
    // The last case left the motion at None, so no attack is in progress.
    EXPECT_FALSE(agent->IsAttacking());
    agent->BlackBoard.Invulnerable = true;
    EXPECT_TRUE(agent->IsInvulnerable());
    agent->BlackBoard.IsPlayer = true;
    EXPECT_TRUE(agent->IsPlayer());
}

TEST_F(AgentTest, PositionsComeFromThePlacement) {
    Agent* agent = agent_test::MakeAgent(rt, "Hero");
    // With the agent at the origin this is the bare offset: the chest lies 1.5 units above the
    // position.
    EXPECT_EQ(ry::Vector3(0.0f, 1.5f, 0.0f), agent->ChestPosition());
    agent->GetTransform().SetPosition(ry::Vector3(2.0f, 0.0f, 3.0f));
    // A yaw of 90 degrees turns forward from +Z to +X and right from +X to -Z, which the
    // components below check within rounding.
    agent->GetTransform().SetEulerAngles(ry::Vector3(0.0f, 90.0f, 0.0f));
    const ry::Vector3 forward = agent->Forward();
    const ry::Vector3 right = agent->Right();
    EXPECT_NEAR(1.0f, forward.x, 1e-5f);
    EXPECT_NEAR(0.0f, forward.z, 1e-5f);
    EXPECT_NEAR(-1.0f, right.z, 1e-5f);
    const ry::Vector3 chest = agent->ChestPosition();
    EXPECT_NEAR(2.0f, chest.x, 1e-5f);
    EXPECT_NEAR(1.5f, chest.y, 1e-5f);
    EXPECT_NEAR(3.0f, chest.z, 1e-5f);
    EXPECT_EQ(ry::Vector3(2.0f, 0.0f, 3.0f), agent->Position());
}

// Covers the state an agent has before its first frame: links to its own object, default stats,
// and a world state filled with starting facts.
TEST_F(AgentTest, CreationResetsTheBlackBoardAndInitialisesTheWorldState) {
    Agent* agent = agent_test::MakeAgent(rt, "Hero");
    EXPECT_EQ(agent, agent->BlackBoard.Owner.Get());
    EXPECT_EQ(&agent->GetGameObject(), agent->BlackBoard.myOwnerObject.Get());
    EXPECT_EQ(&agent->GetGameObject(), agent->SceneObject);
    EXPECT_EQ(&agent->GetTransform(), agent->Placement);
    EXPECT_FALSE(agent->BlackBoard.DontUpdate) << "updates begin at once";
    EXPECT_EQ(game::E_AttackType::None, agent->BlackBoard.DesiredAttackType);
    EXPECT_EQ(game::E_CurrentStatus::E_Idle, agent->Status());
    EXPECT_EQ(30, agent->Attack);
    EXPECT_EQ(game::E_EnemyType::None, agent->EnemyType);
    EXPECT_EQ(18, agent->GetCriticalChance());

    const game::WorldState& ws = agent->WorldState;
    // The order and event facts carry enum values instead of booleans, so they are read with their
    // own getters and Fact would not suit them.
    EXPECT_EQ(game::AgentOrder::E_OrderType::E_NONE, ws.GetWSProperty(E_PropKey::E_ORDER)->GetOrder());
    EXPECT_EQ(game::E_EventTypes::None, ws.GetWSProperty(E_PropKey::E_EVENT)->GetEvent());
    EXPECT_EQ(game::E_PropType::E_EVENT, ws.GetWSProperty(E_PropKey::E_EVENT)->PropType);
    EXPECT_TRUE(Fact(*agent, E_PropKey::E_IDLING));
    EXPECT_TRUE(Fact(*agent, E_PropKey::E_AT_TARGET_POS));
    for (E_PropKey key :
         {E_PropKey::E_ATTACK_TARGET, E_PropKey::E_LOOKING_AT_TARGET, E_PropKey::E_USE_WORLD_OBJECT,
          E_PropKey::E_PLAY_ANIM, E_PropKey::E_IN_DODGE, E_PropKey::E_IN_WEAPONS_RANGE, E_PropKey::E_WEAPON_IN_HANDS,
          E_PropKey::E_IN_BLOCK, E_PropKey::E_ALERTED, E_PropKey::E_IN_COMBAT_RANGE, E_PropKey::E_AHEAD_OF_ENEMY,
          E_PropKey::E_BEHIND_ENEMY, E_PropKey::MoveToRight, E_PropKey::MoveToLeft, E_PropKey::E_TELEPORT}) {
        SCOPED_TRACE(std::string(ry::EnumName(key)));
        // Asserted first because the next lines use the returned property without a null check.
        ASSERT_TRUE(ws.IsWSPropertySet(key));
        EXPECT_EQ(game::E_PropType::E_BOOL, ws.GetWSProperty(key)->PropType);
        EXPECT_FALSE(ws.GetWSProperty(key)->GetBool());
    }
    EXPECT_FALSE(ws.IsWSPropertySet(E_PropKey::BossIsNear));
    // The count closes the list: the order, the event, two true facts and 15 false ones make 19,
    // so a fact added at creation fails here.
    EXPECT_EQ(19u, ws.GetPropBitSet().count());
}

TEST_F(AgentTest, TheHeroUpdatesAfterEachFrameAndEnemiesEveryPhysicsStep) {
    Agent* hero = agent_test::MakeAgent(rt, "Hero");
    // Set after creation and still effective, so the choice between the two kinds of update is
    // made while running and not fixed when the agent is created.
    hero->BlackBoard.IsPlayer = true;
    Agent* enemy = agent_test::MakeAgent(rt, "Enemy");
    Agent* sleeper = agent_test::MakeAgent(rt, "Sleeper");
    // Must follow MakeAgent, because the reset at creation clears the flag.
    sleeper->BlackBoard.DontUpdate = true;

    rt.StepFrames(3);  // 0.05 s: three frames, two physics steps of 0.02 s
    // IdleTimer grows by the length of each update, so it shows how often and with which step an
    // agent ran: 3 frames give 0.05 s, and 2 physics steps give 0.04 s.
    EXPECT_NEAR(3.0f / 60.0f, hero->BlackBoard.IdleTimer, 1e-5f);
    EXPECT_NEAR(2.0f * 0.02f, enemy->BlackBoard.IdleTimer, 1e-5f);
    EXPECT_EQ(0.0f, sleeper->BlackBoard.IdleTimer);
}

TEST_F(AgentTest, PlayAnimRecordsTheWishUnlessTheNameIsEmpty) {
    Agent* agent = agent_test::MakeAgent(rt, "Enemy");
    // A wish is in place first, so the empty name can be seen to leave it alone instead of
    // clearing it.
    agent->BlackBoard.DesiredAnimation = "idle";
    agent->PlayAnim("");
    EXPECT_EQ("idle", agent->BlackBoard.DesiredAnimation);
    EXPECT_FALSE(Fact(*agent, E_PropKey::E_PLAY_ANIM));
    agent->PlayAnim("bow");
    EXPECT_EQ("bow", agent->BlackBoard.DesiredAnimation);
    EXPECT_TRUE(Fact(*agent, E_PropKey::E_PLAY_ANIM));
}

// Both calls refill Health from MaxHealth, here 60, and not from a fixed default. Health is
// lowered again in between so that Deactivate has something to restore.
TEST_F(AgentTest, PrepareForStartAndDeactivateResetTheBlackBoard) {
    Agent* agent = agent_test::MakeAgent(rt, "Enemy");
    agent->BlackBoard.MaxHealth = 60;
    agent->BlackBoard.Health = 3.0f;
    agent->BlackBoard.DontUpdate = true;
    agent->PrepareForStart();
    EXPECT_EQ(60.0f, agent->BlackBoard.Health);
    EXPECT_FALSE(agent->BlackBoard.DontUpdate);
    agent->BlackBoard.Health = 3.0f;
    agent->Deactivate();
    EXPECT_EQ(60.0f, agent->BlackBoard.Health);
}

TEST_F(AgentTest, CollisionsGoOffTwentyUnitsBelowAndComeBackToTheCentreMeasuredAtCreation) {
    ry::GameObject* object = rt.CreateGameObject("Enemy");
    // The controller has to exist before the Agent is added, because the agent picks it up and
    // stores its centre during creation.
    auto* controller = object->AddComponent<ry::CharacterController>();
    controller->SetCenter(ry::Vector3(0.0f, 1.0f, 0.0f));
    Agent* agent = object->AddComponent<Agent>();
    EXPECT_EQ(controller, agent->Controller.Get());
    EXPECT_EQ(ry::Vector3(0.0f, 1.0f, 0.0f), agent->CollisionCenter);

    controller->SetCenter(ry::Vector3(0.0f, 0.5f, 0.0f));  // moved since: not what comes back
    agent->DisableCollisions();
    EXPECT_FALSE(controller->GetDetectCollisions());
    // The whole centre is replaced, not lowered by 20: it was at 0.5 and is now at -20, not -19.5.
    EXPECT_EQ(ry::Vector3(0.0f, -20.0f, 0.0f), controller->Center());
    agent->EnableCollisions();
    EXPECT_TRUE(controller->GetDetectCollisions());
    EXPECT_EQ(ry::Vector3(0.0f, 1.0f, 0.0f), controller->Center());
}

TEST_F(AgentTest, AnAgentWithoutAControllerSwitchesCollisionsSafely) {
    Agent* agent = agent_test::MakeAgent(rt, "Statue");
    agent->DisableCollisions();
    // Both switches must do nothing when there is no controller to act on.
    agent->EnableCollisions();
    EXPECT_TRUE(agent->Controller.IsEmpty());
}

TEST_F(AgentTest, TeleportTakesTheDestinationsPositionAndRotation) {
    Agent* agent = agent_test::MakeAgent(rt, "Hero");
    ry::GameObject* target = rt.CreateGameObject("Exit");
    target->GetTransform().SetPosition(ry::Vector3(10.0f, 2.0f, -4.0f));
    target->GetTransform().SetEulerAngles(ry::Vector3(0.0f, 180.0f, 0.0f));
    agent->Teleport(target->GetTransform());
    EXPECT_EQ(ry::Vector3(10.0f, 2.0f, -4.0f), agent->Position());
    // Compares by the angle between the rotations, since two quaternions with opposite signs
    // describe the same turn and would fail a comparison by component.
    EXPECT_NEAR(0.0f, ry::Math::Angle(target->GetTransform().Rotation(), agent->GetTransform().Rotation()), 1e-3f);
}

TEST_F(AgentTest, DesignerFieldsLoadFromContentIncludingTheBlackBoard) {
    std::vector<ry::ContentError> errors;
    // The AudioSource is listed before the Agent, and the last check expects the agent to have
    // found it. Enum fields are given by member name, and the BlackBoard is a nested object whose
    // own fields are loaded the same way.
    ry::GameObject* object = ry::ContentLoader::InstantiateText(R"({
        "name": "Swordsman",
        "components": [
            { "type": "AudioSource" },
            { "type": "Agent", "canBlock": true, "Experience": 15, "Attack": 12, "EnemyType": "TwoSwordsMan",
              "StepSounds": ["sound:step", "sound:hit"], "WeaponOff": "sound:miss",
              "BlackBoard": { "WeaponRange": 2.5, "MaxHealth": 80, "IsPlayer": false, "FearMax": 1,
                              "LookType": "TrackTarget", "HealthLevelValue": [100, 150, 200] } } ] })",
                                                                "agent-fields.json", errors);
    // The message takes the first content error if there is one, and the guard avoids calling
    // front on an empty list.
    ASSERT_TRUE(object) << (errors.empty() ? std::string() : errors.front().Text());
    Agent* agent = object->GetComponent<Agent>();
    ASSERT_TRUE(agent);
    EXPECT_TRUE(agent->canBlock);
    EXPECT_EQ(15, agent->Experience);
    EXPECT_EQ(12, agent->Attack);
    EXPECT_EQ(game::E_EnemyType::TwoSwordsMan, agent->EnemyType);
    ASSERT_EQ(2u, agent->StepSounds.size());
    EXPECT_TRUE(agent->StepSounds[0] && agent->StepSounds[1]);
    EXPECT_TRUE(agent->WeaponOff);
    EXPECT_EQ(2.5f, agent->BlackBoard.WeaponRange);
    EXPECT_EQ(80, agent->BlackBoard.MaxHealth);
    // Health is not in the text. It is 80 because the fields are loaded before the creation reset
    // copies MaxHealth; in the other order it would have come from the default maximum.
    EXPECT_EQ(80.0f, agent->BlackBoard.Health) << "the creation reset used the loaded maximum";
    EXPECT_EQ(1.0f, agent->BlackBoard.FearMax);
    EXPECT_EQ(game::E_LookType::TrackTarget, agent->BlackBoard.LookType);
    EXPECT_EQ((std::vector<int>{100, 150, 200}), agent->BlackBoard.HealthLevelValue);
    EXPECT_TRUE(agent->Audio);
}

// One unknown name in the nested blackboard rejects the whole object instead of being skipped, and
// the error text names the field so that it can be found in the content.
TEST_F(AgentTest, AnUnknownFieldIsAContentError) {
    std::vector<ry::ContentError> errors;
    ry::GameObject* object = ry::ContentLoader::InstantiateText(
        R"({ "name": "Broken", "components": [ { "type": "Agent", "BlackBoard": { "WeaponReach": 3 } } ] })",
        "agent-broken.json", errors);
    EXPECT_EQ(nullptr, object);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(std::string::npos, errors.front().Text().find("WeaponReach"));
}
