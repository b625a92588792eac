// The melee strike: its timeline (turn, approach, lunge, hit once at HitTime, the attack phase, the
// end at 0.9 of the clip), the hero's hit resolution over the living enemies of its spawn zone
// (range, cone, kills from behind, blocks, damage, coins, the hit counter, breakables), an enemy's
// strike at the hero, criticals and the camera request, and where every action it sends ends up.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AnimStateScene.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/agent/ActionAttack.h"
#include "game/agent/ActionBlock.h"
#include "game/agent/WorldStateProp.h"
#include "game/anim/AnimFSMEnemyPeasant.h"
#include "game/anim/AnimFSMEnemySwordsman.h"
#include "game/anim/AnimFSMPlayer.h"
#include "game/anim/AnimStateAttackMelee.h"
#include "game/anim/AnimStateBlocking.h"
#include "game/anim/AnimStateDeath.h"
#include "game/anim/AnimStateInjury.h"
#include "game/anim/AnimStateMath.h"
#include "game/camera/CameraBehaviour.h"
#include "game/level/BreakableObject.h"
#include "game/progress/CoinManager.h"

using namespace anim_state_test;
using game::ActionAttack;
using game::ActionFactory;
using game::ActionHandle;
using game::Agent;
using game::AnimStateAttackMelee;
using game::E_CurrentStatus;
using MeleeState = AnimStateAttackMelee::E_State;

namespace {

// The tests build a StateScene, place agents in it, hand an attacker an ActionAttack through
// Strike and then step frames, reading the result from the strike state, the agents' black boards,
// the player's hit counter and the coin manager. MeleeTest holds the scene and the helpers, and
// the two parameterised fixtures derive from it; the MeleeStrike tests build a new scene for each
// row or seed instead. Agents must exist before Strike, and a hero's victims must be in its zone's
// list before the hit. A test that reads an action after its strike has ended keeps its own
// handle, and drops it before counting the actions in use.
constexpr int kHeroAttack = static_cast<int>(game::AnimFSMPlayer::E_MyAnimState::E_ATTACK_MELEE);
constexpr int kHeroInjury = static_cast<int>(game::AnimFSMPlayer::E_MyAnimState::E_INJURY);
constexpr int kPeasantAttack = static_cast<int>(game::AnimFSMEnemyPeasant::E_MyAnimState::attackMelee);
// Taken from the swordsman's machine but compared with peasants' states too, so both machines have
// to number injury and death alike for the resolution cases to hold.
constexpr int kEnemyInjury = static_cast<int>(game::AnimFSMEnemySwordsman::E_MyAnimState::E_INJURY);
constexpr int kEnemyDeath = static_cast<int>(game::AnimFSMEnemySwordsman::E_MyAnimState::E_DEATH);
constexpr int kEnemyBlock = static_cast<int>(game::AnimFSMEnemySwordsman::E_MyAnimState::E_BLOCK);
// Compared with the current state of the hero's machine as well as the enemies', so it relies on
// idle being state 0 in each of them.
constexpr int kIdle = 0;

// A world state without the property counts as not idling, so a check on it fails instead of
// reading through null.
bool Idling(const Agent& agent) {
    const game::WorldStateProp* prop = agent.WorldState.GetWSProperty(game::E_PropKey::E_IDLING);
    return prop && prop->GetBool();
}

// Hands `attacker` a strike with `data` at `target` (or along its facing without one); the test
// keeps no handle of it.
void Strike(Agent& attacker, Agent* target, game::AnimAttackData& data,
            game::E_AttackType type = game::E_AttackType::X) {
    // This local handle is released on return, so from then on the action lives through whatever
    // the machine holds. That is what lets the tests expect zero actions in use once a strike is
    // over.
    ActionHandle<ActionAttack> attack = ActionFactory::Create<ActionAttack>();
    attack->Target = ry::Ref<Agent>(target);
    attack->Data = ry::Ref<game::AnimAttackData>(&data);
    attack->AttackType = type;
    // With no target this is the direction the strike follows: a hero facing +Z with a one-unit
    // lunge ends at z = 1.
    attack->AttackDir = attacker.Forward();
    StateScene::Give(attacker, attack);
}

// Googletest builds a new fixture for each test, so the scene, the agents and the hit counter
// start afresh. The stored coin count lives in the preferences, outside the fixture, and has to be
// cleared by hand.
class MeleeTest : public testing::Test {
protected:
    void SetUp() override {
        // The stored count goes before the manager is created, so a total left by an earlier run
        // can't reach this one. The tests compare coins with absolute numbers such as 7 and 100.
        ry::Prefs::DeleteKey(game::CoinManager::PPK_COINS);
        coins = s.rt.CreateGameObject("Coins")->AddComponent<game::CoinManager>();
    }
    // Cleared again so that coins paid here don't reach tests that run later.
    void TearDown() override { ry::Prefs::DeleteKey(game::CoinManager::PPK_COINS); }

    // The hero at the origin facing +Z, in a zone.
    Agent* Hero() {
        // The zone comes before the hero: a hero made with no zone in the scene has no current
        // zone, and its strikes then find no enemy at all.
        s.MakeZone();
        return s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
    }
    // An enemy of the hero's zone at (x, 0, z) facing `yaw`.
    Agent* Enemy(const std::string& name, float x, float z, float yaw, Kind kind = Kind::Peasant,
                 const std::string& fields = R"("Experience": 7)") {
        // Passing `fields` replaces the default, so a caller that wants the 7 experience as well
        // as another field has to write both.
        Agent* enemy = s.Make(kind, name, ry::Vector3(x, 0.0f, z), yaw, fields);
        // Standing close is not enough to be hit, as the hero's strike goes through the zone's
        // list. The order of calls to this helper is the order in which enemies are tested, which
        // matters when a kill or a block stops the strike.
        s.AddToZone(enemy);
        return enemy;
    }
    // Needs a hero made in `s`. The reference is to the state object inside the machine, which is
    // used again for the next strike, so its fields change when a new action replaces the old one.
    AnimStateAttackMelee& HeroStrike() { return StateScene::State<AnimStateAttackMelee>(*s.heroAgent, kHeroAttack); }
    // Runs until the hero's strike has ended and the machine is back to idle.
    void FinishStrike(int limit = 120) {
        // The default limit is two seconds at 60 frames a second, well beyond the 0.5355 s of an
        // "attackX" strike plus a short approach. Reaching it is not reported here; the caller's
        // own checks have to show that the strike ended.
        for (int i = 0; i < limit && StateScene::Current(*s.heroAgent) == kHeroAttack; ++i)
            s.Frames(1);
    }

    StateScene s;
    game::CoinManager* coins = nullptr;
};

// ---- timeline ----

TEST_F(MeleeTest, TheStrikeRunsItsTimelineAndHitsOnceAtHitTime) {
    ry::LogCapture log;
    Agent* hero = Hero();
    // Lunge 1 unit from 0.05 s to 0.25 s; hit at 0.2 s; attack phase over at 0.4 s; the clip is
    // "attackX" (0.595 s), so the state ends at 0.5355 s.
    auto data = Move(0.2f, 0.4f, 1.0f, 0.05f, 0.25f);
    Strike(*hero, nullptr, *data);
    ASSERT_EQ(StateScene::Current(*hero), kHeroAttack);
    AnimStateAttackMelee& strike = HeroStrike();
    EXPECT_EQ(strike.State, MeleeState::E_PREPARING);
    EXPECT_TRUE(strike.RotationOk);
    EXPECT_TRUE(strike.PositionOK);
    EXPECT_EQ(hero->BlackBoard.MotionType, game::E_MotionType::Attack);

    // Nothing to turn or close in on: the strike starts in the first update.
    s.Frames(1);
    ASSERT_EQ(strike.State, MeleeState::E_ATTACKING);
    // HitTime is a moment on the scene's clock, so taking off the move's 0.2 s gives the moment
    // the attack began. The later limits are built on t0, which keeps them independent of the
    // frames spent in setting up.
    const float t0 = strike.HitTime - 0.2f;
    const float clip = hero->GetComponent<ry::Animation>()->GetState("attackX")->Length();
    EXPECT_NEAR(strike.EndOfStateTime, t0 + 0.9f * clip, 1e-4f);
    EXPECT_NEAR(strike.AttackPhaseTime, t0 + 0.4f, 1e-4f);
    EXPECT_TRUE(hero->GetComponent<ry::Animation>()->IsPlaying("attackX"));

    // The state lets go of its action when the strike ends, so this handle keeps it readable for
    // the checks after the loop.
    ActionHandle<ActionAttack> action = strike.Action;
    int hitFrames = 0;
    float hitAt = -1.0f, phaseDoneAt = -1.0f;
    float zBeforeLunge = -1.0f;
    // The second condition stops the loop two seconds in, so a strike that never ended would fail
    // the checks below instead of hanging the run.
    while (StateScene::Current(*hero) == kHeroAttack && StateScene::Now() < t0 + 2.0f) {
        // Read before the step, so that the frame in which Hit turns from false to true can be
        // told apart. Hit stays set afterwards, and counting frames where it is merely true would
        // give many.
        const bool hadHit = action->Hit;
        s.Frames(1);
        const float now = StateScene::Now();
        // Overwritten each frame until the lunge may start, so it ends up as the hero's last
        // position before 0.05 s.
        if (now < t0 + 0.05f)
            zBeforeLunge = hero->Position().z;
        if (!hadHit && action->Hit) {
            ++hitFrames;
            hitAt = now;
        }
        if (phaseDoneAt < 0.0f && action->AttackPhaseDone)
            phaseDoneAt = now;
        if (now < t0 + 0.4f) {
            EXPECT_FALSE(action->AttackPhaseDone) << "at " << now - t0;
        }
    }
    EXPECT_EQ(hitFrames, 1);
    // The hit falls on the first frame at or after its time: at 60 frames a second, somewhere from
    // 0.2 s to just under 0.2167 s after t0. The small margin takes up rounding in the summed
    // clock.
    EXPECT_GE(hitAt, t0 + 0.2f - 1e-4f);
    EXPECT_LT(hitAt, t0 + 0.2f + kFrame);
    // Strictly later than 0.4 s, since the phase still counts as on at the very instant it ends. A
    // frame landing on that instant leaves the flag to the next one, hence the upper limit of a
    // whole frame plus rounding.
    EXPECT_GT(phaseDoneAt, t0 + 0.4f);
    EXPECT_LT(phaseDoneAt, t0 + 0.4f + kFrame + 1e-4f);
    // The lunge carried the hero one unit along its facing, and none of it before its start.
    EXPECT_NEAR(zBeforeLunge, 0.0f, 0.02f);
    EXPECT_NEAR(hero->Position().z, 1.0f, 0.03f);
    EXPECT_NEAR(hero->Position().x, 0.0f, 1e-3f);
    // Released at 0.9 of the clip: idle again, E_IDLING set, the action done.
    EXPECT_EQ(StateScene::Current(*hero), kIdle);
    EXPECT_GE(StateScene::Now(), t0 + 0.9f * clip - 1e-4f);
    EXPECT_LT(StateScene::Now(), t0 + 0.9f * clip + 2.0f * kFrame);
    EXPECT_TRUE(Idling(*hero));
    EXPECT_TRUE(action->IsSuccess());
    EXPECT_TRUE(action->AttackPhaseDone);
    // A strike with no target misses, and with no game zone no breakable is tested.
    EXPECT_TRUE(log.Contains("不在游戏区域内"));
    // This handle would itself count as one action in use, so it goes before the check.
    action = nullptr;
    EXPECT_EQ(s.ActionsInUse(), 0);
}

TEST_F(MeleeTest, TheAttackPhaseLastsUpToAndIncludingTheInstantItEnds) {
    // Frames of an eighth of a second add up exactly, so one lands on the phase's end.
    constexpr float kEighth = 0.125f;
    // Set before the hero is made: the exact comparison below needs a clock made up of whole
    // eighths from the start.
    s.makeFrame = kEighth;
    Agent* hero = Hero();
    // Move takes the hit time and the end of the attack phase, then the lunge's distance, start
    // and end, then the clip. With the last ones left out there is no lunge and the clip is
    // "attackX".
    auto data = Move(0.25f, 0.5f);
    Strike(*hero, nullptr, *data);
    AnimStateAttackMelee& strike = HeroStrike();
    s.rt.Step(kEighth);
    ASSERT_EQ(strike.State, MeleeState::E_ATTACKING);
    ActionHandle<ActionAttack> action = strike.Action;
    const float end = strike.AttackPhaseTime;
    // The phase lasts 0.5 s, which is four steps of 0.125 s, so the loop stops with the clock
    // equal to `end` and not merely past it.
    while (StateScene::Now() < end)
        s.rt.Step(kEighth);
    // Exact equality is intended. If the clock had stepped over the end, the next check would no
    // longer be about the boundary.
    ASSERT_EQ(StateScene::Now(), end);
    EXPECT_FALSE(action->AttackPhaseDone) << "still on at its end";
    s.rt.Step(kEighth);
    EXPECT_TRUE(action->AttackPhaseDone);
    action = nullptr;
}

TEST_F(MeleeTest, AStrikeEndingBeforeItsHitTimeNeverHits) {
    Agent* hero = Hero();
    Agent* peasant = Enemy("Peasant", 0.0f, 1.5f, 180.0f);
    auto data = Move(0.4f, 0.2f);  // the attack phase ends before the hit
    Strike(*hero, peasant, *data);
    // Taken before the strike runs out, because the state no longer holds the action after
    // FinishStrike.
    ActionHandle<ActionAttack> action = HeroStrike().Action;
    FinishStrike();
    // The state itself runs to about 0.5355 s, past the hit time of 0.4 s, so it is the phase
    // ending at 0.2 s that keeps the hit out. The peasant is in range and dead ahead and would
    // otherwise have lost 30 health.
    EXPECT_FALSE(action->Hit);
    EXPECT_TRUE(action->AttackPhaseDone);
    EXPECT_FLOAT_EQ(peasant->BlackBoard.Health, 100.0f);
    EXPECT_EQ(StateScene::Current(*peasant), kIdle);
}

TEST_F(MeleeTest, ATargetBeyondWeaponRangeIsClosedInOnToExactlyWeaponRange) {
    Agent* hero = Hero();
    Agent* peasant = Enemy("Peasant", 0.0f, 5.0f, 180.0f);
    auto data = Move(0.2f, 0.4f);
    Strike(*hero, peasant, *data);
    AnimStateAttackMelee& strike = HeroStrike();
    EXPECT_FALSE(strike.PositionOK);
    EXPECT_NEAR(strike.FinalPosition.z, 3.0f, 1e-4f);   // 5 - WeaponRange 2
    EXPECT_NEAR(strike.MoveTime, 3.0f / 20.0f, 1e-5f);  // 20 units per second
    // Preparing covers the turn and the approach. Here there is nothing to turn, so it lasts for
    // the approach of about 0.15 s, some nine frames.
    while (strike.State == MeleeState::E_PREPARING)
        s.Frames(1);
    EXPECT_NEAR(hero->Position().z, 3.0f, 0.03f);
    FinishStrike();
    EXPECT_FLOAT_EQ(peasant->BlackBoard.Health, 70.0f);  // in range at the hit
}

TEST_F(MeleeTest, ATargetWithinWeaponRangeIsStruckWhereTheHeroStands) {
    Agent* hero = Hero();
    Agent* peasant = Enemy("Peasant", 0.0f, 1.5f, 180.0f);
    auto data = Move(0.2f, 0.4f);
    Strike(*hero, peasant, *data);
    // The distance of 1.5 is already under the weapon range of 2, so no approach is planned and
    // the attack begins with the first update.
    EXPECT_TRUE(HeroStrike().PositionOK);
    s.Frames(1);
    EXPECT_EQ(HeroStrike().State, MeleeState::E_ATTACKING);
    FinishStrike();
    EXPECT_NEAR(hero->Position().z, 0.0f, 0.02f);
}

TEST_F(MeleeTest, ATargetFarToTheSideIsTurnedToBeforeTheApproachAdvances) {
    Agent* hero = Hero();
    Agent* peasant = Enemy("Peasant", 5.0f, 0.0f, -90.0f);  // 90 degrees to the right, 5 away
    auto data = Move(0.2f, 0.4f);
    Strike(*hero, peasant, *data);
    AnimStateAttackMelee& strike = HeroStrike();
    // A turn runs at 720 degrees per second, so 90 degrees take 0.125 s.
    EXPECT_NEAR(strike.RotationTime, 90.0f / 720.0f, 1e-5f);
    // While more than 20 degrees of the turn are left the hero does not move.
    while (strike.State == MeleeState::E_PREPARING) {
        // Measured before the step, while the position is checked after it. With 42 degrees left
        // the frame ends at about 30, still above the gate of 20, so the hero must not have moved.
        // With 30 left it ends near 18 and movement is allowed, so that frame is not checked.
        const float left = game::AnimStateMath::RotationAngle(hero->GetTransform().Rotation(), strike.FinalRotation);
        s.Frames(1);
        if (left > 20.0f + 12.0f) {  // more than a frame's turn (12 degrees) above the gate
            EXPECT_NEAR(hero->Position().x, 0.0f, 1e-3f) << "moved with " << left << " degrees left";
        }
    }
    EXPECT_NEAR(YawOf(*hero), 90.0f, 0.5f);
    // The approach ends at weapon range along x: 5 - 2 = 3.
    EXPECT_NEAR(hero->Position().x, 3.0f, 0.03f);
}

// Under a tenth of a unit the direction to the target says too little to act on. The rows pair a
// distance of 0.05 with 0.5 on each side of the hero, so that distance is what differs within a
// pair.
TEST(MeleeStrike, ATargetWithinATenthOfAUnitGivesNoTurnNoApproachAndNoStrikeFromBehind) {
    struct Row {
        const char* what;
        float z;
        bool turns;
        bool critical;  // with a critical chance of 0, only a strike from behind is critical
    };
    const Row rows[] = {
        {"at 0.05 behind the hero, facing away from it", -0.05f, false, false},
        {"at 0.5 behind the hero, facing away from it", -0.5f, true, false},
        {"at 0.05 ahead, its back turned", 0.05f, false, false},
        {"at 0.5 ahead, its back turned", 0.5f, false, true},
    };
    for (const Row& r : rows) {
        StateScene scene;
        scene.MakeZone();
        Agent* hero = scene.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
        // Both yaws turn the target's back to the hero at the origin: 180 looks along -Z from
        // behind the hero, 0 looks along +Z from ahead.
        Agent* target = scene.Make(Kind::Peasant, "Target", ry::Vector3(0.0f, 0.0f, r.z), r.z < 0.0f ? 180.0f : 0.0f);
        auto data = Move(0.2f, 0.4f);
        // A move of a critical kind with a chance of 0 rules out a lucky draw, which leaves the
        // strike from behind as the one source of a critical.
        data->HitCriticalType = game::E_CriticalHitType::Vertical;
        data->CriticalModificator = 0.0f;
        Strike(*hero, target, *data);
        AnimStateAttackMelee& strike = StateScene::State<AnimStateAttackMelee>(*hero, kHeroAttack);
        // Read straight after Strike with no frame run, so these are the values set when the
        // action was handed over.
        EXPECT_EQ(strike.RotationTime > 0.0f, r.turns) << r.what;
        EXPECT_TRUE(strike.PositionOK) << r.what;
        EXPECT_EQ(strike.Critical, r.critical) << r.what;
    }
}

// ---- the hero's hit resolution ----

struct Victim {
    // Ground position relative to the hero at the origin, who faces +Z, so yaw 180 looks back
    // along the hero's line. Reach is the straight distance: (0.5, 2.1) is about 2.16 away and
    // inside 2.2, while (0, 2.25) is outside.
    float x, z, yaw;
    Kind kind;
    bool canBlock;
};
struct Outcome {
    float health;
    E_CurrentStatus status;
    int state;  // machine state after the hit
};
// `victims` must not be empty, as its first entry is the target, and `outcomes` needs an entry for
// each victim, since both are read with the same index.
struct ResolutionCase {
    const char* what;
    std::vector<Victim> victims;  // in the zone's order; the first is the strike's target
    std::vector<Outcome> outcomes;
    // Blows that landed in this one strike, a killing blow included; a miss adds nothing.
    int comboHits;
    int coins;
    int missSounds;
    bool instantKillLogged;
};

// Googletest finds this by argument-dependent lookup, so it stays in the namespace of the type.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ResolutionCase& c, std::ostream* os) {
    *os << c.what;
}

// Angles are measured from +Z, so a victim at distance 1.5 stands at x = 1.5 sin, z = 1.5 cos. At
// 45 degrees the two are equal, about 1.06 each, and one constant serves both; at 55 degrees they
// are about 1.23 and 0.86.
constexpr float kSin45 = 0.70710678f;
constexpr float kSin55 = 0.81915204f;
constexpr float kCos55 = 0.57357644f;

// Adds a case parameter to the fixture, so the test body can use Hero(), Enemy() and the coin
// manager as the plain tests do.
class MeleeResolution : public MeleeTest, public testing::WithParamInterface<ResolutionCase> {};

TEST_P(MeleeResolution, TheHerosStrikeTestsTheZonesEnemiesInOrder) {
    const ResolutionCase& c = GetParam();
    ry::LogCapture log;
    Agent* hero = Hero();
    std::vector<Agent*> enemies;
    for (size_t i = 0; i < c.victims.size(); ++i) {
        const Victim& v = c.victims[i];
        // The experience is repeated because these fields replace the helper's default; the
        // killing case expects its 7 coins.
        const std::string fields = std::string(R"("Experience": 7, "canBlock": )") + (v.canBlock ? "true" : "false");
        enemies.push_back(Enemy("Enemy" + std::to_string(i), v.x, v.z, v.yaw, v.kind, fields));
    }
    s.player->comboHitNum = 0;
    auto data = Move(0.1f, 0.3f);
    Strike(*hero, enemies[0], *data);
    // One frame is enough to start the attack, because in each case the first victim stands
    // straight ahead at 1.5, with nothing to turn to or close in on.
    s.Frames(1);
    ASSERT_EQ(HeroStrike().State, MeleeState::E_ATTACKING);
    // Stops on the very frame of the hit, so the checks see injuries and deaths as they begin,
    // before any injured enemy has had time to return to idle.
    while (!HeroStrike().Action->Hit)
        s.Frames(1);

    for (size_t i = 0; i < enemies.size(); ++i) {
        const Outcome& o = c.outcomes[i];
        EXPECT_FLOAT_EQ(enemies[i]->BlackBoard.Health, o.health) << c.what << ", enemy " << i;
        EXPECT_EQ(enemies[i]->Status(), o.status) << c.what << ", enemy " << i;
        EXPECT_EQ(StateScene::Current(*enemies[i]), o.state) << c.what << ", enemy " << i;
    }
    EXPECT_EQ(s.player->comboHitNum, c.comboHits) << c.what;
    EXPECT_EQ(coins->Coins(), c.coins) << c.what;
    EXPECT_EQ(StateScene::Sounding(*hero, "miss"), c.missSounds) << c.what;
    EXPECT_EQ(log.Contains("一刀必杀"), c.instantKillLogged) << c.what;
}

// An ordinary blow takes 100 to 70. A kill from behind takes 100 straight to 0, whatever the
// attack value. In the last case the second enemy is within reach and about 22 degrees off, so
// finding it untouched shows that the kill ended the strike.
const Outcome kUntouched{100.0f, E_CurrentStatus::E_Idle, kIdle};
const Outcome kInjured{70.0f, E_CurrentStatus::E_Injury, kEnemyInjury};
const Outcome kKilled{0.0f, E_CurrentStatus::E_Death, kEnemyDeath};

// The hero's attack is 30, its weapon range 2 (reach 2.2); enemies have 100 health.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeleeResolution,
    testing::Values(
        ResolutionCase{"an enemy facing the hero within range is injured",
                       {{0.0f, 1.5f, 180.0f, Kind::Peasant, false}},
                       {kInjured},
                       1,
                       0,
                       0,
                       false},
        ResolutionCase{"an enemy beyond reach is not tested at all (no miss sound)",
                       {{0.0f, 1.5f, 180.0f, Kind::Peasant, false}, {0.0f, 2.25f, 180.0f, Kind::Peasant, false}},
                       {kInjured, kUntouched},
                       1,
                       0,
                       0,
                       false},
        ResolutionCase{"an enemy just inside reach is hit too",
                       {{0.0f, 1.5f, 180.0f, Kind::Peasant, false}, {0.5f, 2.1f, 180.0f, Kind::Peasant, false}},
                       {kInjured, kInjured},
                       2,
                       0,
                       0,
                       false},
        ResolutionCase{"45 degrees to the side is hit, 55 degrees is missed with one miss sound",
                       {{0.0f, 1.5f, 180.0f, Kind::Peasant, false},
                        {1.5f * kSin45, 1.5f * kSin45, 180.0f, Kind::Peasant, false},
                        {-1.5f * kSin55, 1.5f * kCos55, 180.0f, Kind::Peasant, false}},
                       {kInjured, kInjured, kUntouched},
                       2,
                       0,
                       1,
                       false},
        ResolutionCase{"an enemy with its back turned dies at once and the strike stops there",
                       {{0.0f, 1.5f, 0.0f, Kind::Peasant, false}, {0.6f, 1.5f, 180.0f, Kind::Peasant, false}},
                       {kKilled, kUntouched},
                       1,
                       7,
                       0,
                       true}),
    [](const testing::TestParamInfo<ResolutionCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(MeleeTest, ABlowThatTakesTheLastHealthKillsPaysAndLetsTheDeathActionGoWithTheBody) {
    Agent* hero = Hero();
    Agent* peasant = Enemy("Peasant", 0.0f, 1.5f, 180.0f);
    // Less than the hero's attack of 30, so the blow would leave -5; the check for 0 shows that
    // health stops there.
    peasant->BlackBoard.Health = 25.0f;
    auto data = Move(0.1f, 0.3f);
    Strike(*hero, peasant, *data);
    FinishStrike();
    EXPECT_FLOAT_EQ(peasant->BlackBoard.Health, 0.0f);
    EXPECT_EQ(peasant->Status(), E_CurrentStatus::E_Death);
    EXPECT_EQ(StateScene::Current(*peasant), kEnemyDeath);
    EXPECT_EQ(coins->Coins(), 7);
    EXPECT_EQ(s.player->comboHitNum, 1);
    // The dead body's state holds its death action; it goes back with the body.
    EXPECT_EQ(s.ActionsInUse(), 1);
    ry::Destroy(&peasant->GetGameObject());
    // The destroyed body and its state are gone after a frame, so the count is taken after this
    // step.
    s.Frames(1);
    EXPECT_EQ(s.ActionsInUse(), 0);
}

TEST(MeleeStrike, AFacingSwordsmanBlocksTwiceInThreeAndABlockStopsTheStrikeBeforeTheNextEnemy) {
    int blocked = 0, injured = 0;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        StateScene scene;
        scene.MakeZone();
        Agent* hero = scene.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
        // Faces the hero head-on and may block, the two conditions a block needs before the draw
        // decides.
        Agent* guard =
            scene.Make(Kind::Swordsman, "Guard", ry::Vector3(0.0f, 0.0f, 1.5f), 180.0f, R"("canBlock": true)");
        Agent* behind = scene.Make(Kind::Peasant, "Second", ry::Vector3(0.6f, 0.0f, 1.6f), 180.0f);
        // The guard goes in first so that it is tested first. The second enemy is about 1.7 away
        // and 21 degrees off, so it is hit whenever the strike gets that far.
        scene.AddToZone(guard);
        scene.AddToZone(behind);
        auto data = Move(0.1f, 0.3f);
        // Seeded after the scene is built and right before the strike, so random draws made while
        // setting up can't shift the result of a seed.
        ry::Random::Seed(seed);
        Strike(*hero, guard, *data);
        // Half a second, well past the hit at 0.1 s, while the guard's block or the loss of health
        // can still be seen.
        for (int i = 0; i < 30; ++i)
            scene.Frames(1);
        if (StateScene::Current(*guard) == kEnemyBlock) {
            ++blocked;
            EXPECT_EQ(guard->Status(), E_CurrentStatus::E_Block) << "seed " << seed;
            EXPECT_FLOAT_EQ(guard->BlackBoard.Health, 100.0f) << "seed " << seed;
            EXPECT_FLOAT_EQ(behind->BlackBoard.Health, 100.0f) << "seed " << seed;
            EXPECT_EQ(scene.player->comboHitNum, 0) << "seed " << seed;
            auto& block = StateScene::State<game::AnimStateBlocking>(*guard, kEnemyBlock);
            ASSERT_TRUE(block.ActionBlock) << "seed " << seed;
            EXPECT_EQ(block.ActionBlock->Attacker.Get(), hero);
        } else {
            ++injured;
            EXPECT_FLOAT_EQ(guard->BlackBoard.Health, 70.0f) << "seed " << seed;
            // An unblocked blow does not end the strike, so the second enemy loses its 30 health
            // too.
            EXPECT_FLOAT_EQ(behind->BlackBoard.Health, 70.0f) << "seed " << seed;
        }
    }
    // Two chances in three, over 24 fixed seeds.
    EXPECT_GE(blocked, 11);
    EXPECT_GE(injured, 3);
}

TEST_F(MeleeTest, AnEnemyNotFacingTheHeroHeadOnCannotBlock) {
    Agent* hero = Hero();
    // 20 degrees off head-on (more than 15): no block whatever the draw.
    Agent* guard = Enemy("Guard", 0.0f, 1.5f, 160.0f, Kind::Swordsman, R"("canBlock": true)");
    auto data = Move(0.1f, 0.3f);
    Strike(*hero, guard, *data);
    FinishStrike();
    EXPECT_FLOAT_EQ(guard->BlackBoard.Health, 70.0f);
    EXPECT_EQ(guard->Status(), E_CurrentStatus::E_Injury);
}

TEST_F(MeleeTest, AnEmptyOrMissingZoneMissesAndTestsNoBreakable) {
    ry::LogCapture log;
    // Made without the Hero() helper, which would create a zone.
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
    Agent* peasant = s.Make(Kind::Peasant, "Peasant", ry::Vector3(0.0f, 0.0f, 1.5f), 180.0f);
    auto data = Move(0.1f, 0.3f);
    Strike(*hero, peasant, *data);  // the hero has no current zone
    while (!HeroStrike().Action->Hit)
        s.Frames(1);
    // The peasant is in range and dead ahead, so being in no zone list is what spares it.
    EXPECT_FLOAT_EQ(peasant->BlackBoard.Health, 100.0f);
    EXPECT_EQ(StateScene::Sounding(*hero, "miss"), 1);
    // The strike with a zone but no game zone logs this text when it comes to the breakables. Its
    // absence shows that a strike without a spawn zone stops before that step.
    EXPECT_FALSE(log.Contains("不在游戏区域内"));
}

TEST_F(MeleeTest, AnEnemyDeadOrGoneInTheListIsNotStruckAgain) {
    Agent* hero = Hero();
    Agent* target = Enemy("Target", 0.0f, 1.5f, 180.0f);
    Agent* dead = Enemy("Dead", 0.5f, 1.5f, 180.0f);
    Agent* gone = Enemy("Gone", -0.5f, 1.5f, 180.0f);
    // Set directly instead of by a blow, so no coins are paid and no hit is counted here. The
    // totals checked at the end then belong to the strike alone.
    dead->BlackBoard.Health = 0.0f;
    ry::Destroy(&gone->GetGameObject());
    s.Frames(1);
    // The zone's own bookkeeping would drop them at its next physics step; put them back first.
    s.zone->EnemiesAlive = {ry::Ref<Agent>(target), ry::Ref<Agent>(dead), ry::Ref<Agent>()};
    auto data = Move(0.1f, 0.3f);
    Strike(*hero, target, *data);
    s.Frames(1);
    // Written again after the frame that starts the attack, as a step in it may have dropped the
    // dead and the empty entry. The empty reference stands for the destroyed enemy and has to be
    // passed over.
    s.zone->EnemiesAlive = {ry::Ref<Agent>(target), ry::Ref<Agent>(dead), ry::Ref<Agent>()};
    while (!HeroStrike().Action->Hit)
        s.Frames(1);
    EXPECT_FLOAT_EQ(target->BlackBoard.Health, 70.0f);
    EXPECT_FLOAT_EQ(dead->BlackBoard.Health, 0.0f);
    // Striking the dead enemy again would have paid its 7 experience.
    EXPECT_EQ(coins->Coins(), 0);
    EXPECT_EQ(s.player->comboHitNum, 1);
}

// ---- criticals ----

TEST(MeleeStrike, CriticalOddsOfAHundredAlwaysAndZeroNeverHit) {
    struct Row {
        float modificator;  // x 18 x the target's CriticalHitModifier (1)
        bool critical;
    };
    // 100 / 18 x 18 x 1 gives a chance of 100, and 0 gives 0, so the result must be the same for
    // each seed.
    const Row rows[] = {{100.0f / 18.0f, true}, {0.0f, false}};
    for (const Row& r : rows) {
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            StateScene scene;
            scene.MakeZone();
            Agent* hero = scene.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
            // Turned to face the hero, because a strike from behind would be critical even at a
            // chance of 0.
            Agent* target = scene.Make(Kind::Peasant, "Target", ry::Vector3(0.0f, 0.0f, 1.5f), 180.0f);
            auto data = Move(0.1f, 0.3f);
            data->HitCriticalType = game::E_CriticalHitType::Horizontal;
            data->CriticalModificator = r.modificator;
            ry::Random::Seed(seed);
            Strike(*hero, target, *data);
            EXPECT_EQ(StateScene::State<AnimStateAttackMelee>(*hero, kHeroAttack).Critical, r.critical)
                << "modificator " << r.modificator << ", seed " << seed;
        }
    }
}

TEST(MeleeStrike, CriticalsNeedTheHeroAMoveThatAllowsThemAndAnOpenTarget) {
    struct Row {
        const char* what;
        bool heroStrikes;
        game::E_CriticalHitType type;
        bool allowed, blocking, invulnerable;
        bool critical;
    };
    // The first row meets every condition; each later row changes one thing from it, so a wrong
    // result points at a single condition.
    const Row rows[] = {
        {"open target", true, game::E_CriticalHitType::Vertical, true, false, false, true},
        {"a move without critical kind", true, game::E_CriticalHitType::None, true, false, false, false},
        {"target not allowing criticals", true, game::E_CriticalHitType::Vertical, false, false, false, false},
        {"target blocking", true, game::E_CriticalHitType::Vertical, true, true, false, false},
        {"target invulnerable", true, game::E_CriticalHitType::Vertical, true, false, true, false},
        {"an enemy striking", false, game::E_CriticalHitType::Vertical, true, false, false, false},
    };
    for (const Row& r : rows) {
        StateScene scene;
        scene.MakeZone();
        Agent* hero = scene.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
        Agent* enemy = scene.Make(Kind::Peasant, "Enemy", ry::Vector3(0.0f, 0.0f, 1.5f), 180.0f);
        // In the last row the two swap roles: the enemy strikes the hero, under conditions that
        // make the hero's own strike critical.
        Agent* attacker = r.heroStrikes ? hero : enemy;
        Agent* target = r.heroStrikes ? enemy : hero;
        target->BlackBoard.CriticalAllowed = r.allowed;
        target->BlackBoard.Invulnerable = r.invulnerable;
        if (r.blocking)
            target->BlackBoard.MotionType = game::E_MotionType::Block;
        auto data = Move(0.1f, 0.3f, 0.0f, 0.0f, 0.0f, r.heroStrikes ? "attackX" : "attackPeasant");
        data->HitCriticalType = r.type;
        // 100 x 18 is far above a hundred, so the chance is certain wherever criticals are allowed
        // and no seed is needed.
        data->CriticalModificator = 100.0f;
        Strike(*attacker, target, *data);
        const int index = r.heroStrikes ? kHeroAttack : kPeasantAttack;
        EXPECT_EQ(StateScene::State<AnimStateAttackMelee>(*attacker, index).Critical, r.critical) << r.what;
    }
}

TEST_F(MeleeTest, ACriticalStrikeAsksTheCameraForItsSlowMotionZoom) {
    ry::LogCapture quiet;  // a bare camera behaviour has no rig parts
    // Created before the strike, so that it is there when the request goes out.
    auto* camera = s.rt.CreateGameObject("CameraRig")->AddComponent<game::CameraBehaviour>();
    Agent* hero = Hero();
    Agent* target = Enemy("Target", 0.0f, 1.5f, 180.0f);
    auto data = Move(0.1f, 0.3f);
    data->HitCriticalType = game::E_CriticalHitType::Vertical;
    data->CriticalModificator = 100.0f;
    Strike(*hero, target, *data);
    // The request belongs to the start of the attack, not to the hit: one frame is run and the hit
    // is due only at 0.1 s.
    s.Frames(1);
    ASSERT_EQ(HeroStrike().State, MeleeState::E_ATTACKING);
    EXPECT_FLOAT_EQ(camera->TimeScaleEnd, 0.25f);
    EXPECT_FLOAT_EQ(camera->ShiftTime, 0.5f);
    EXPECT_FLOAT_EQ(camera->FovCameraEnd, 25.0f);
    EXPECT_FLOAT_EQ(camera->FovTime, 0.5f);
    // The pending call is what brings the time scale and the field of view back, so the slow
    // motion doesn't stay on.
    EXPECT_TRUE(camera->IsInvoking("InterpolateScaleFovBack"));
}

// ---- an enemy's strike at the hero ----

struct HeroHitCase {
    const char* what;
    float distance;  // from the enemy, at the hit
    float angle;     // degrees off the enemy's facing, at the hit
    bool hurts;
};

void PrintTo(const HeroHitCase& c, std::ostream* os) {
    *os << c.what;
}

class EnemyStrike : public MeleeTest, public testing::WithParamInterface<HeroHitCase> {};

TEST_P(EnemyStrike, HurtsTheHeroOnlyWithinWeaponRangeLessHalfAUnitAndFortyDegrees) {
    const HeroHitCase& c = GetParam();
    // No zone is made in this test: the strike reaches the hero as its target, not through a
    // zone's enemy list. The attack of 12 takes the hero from 100 to 88.
    Agent* enemy = s.Make(Kind::Peasant, "Peasant", ry::Vector3(0.0f), 0.0f, R"("Attack": 12)");
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f, 0.0f, 1.0f), 180.0f);
    // Starts above zero so that a reset by the injury can be told from a counter that was left
    // alone.
    s.player->comboHitNum = 5;
    auto data = Move(0.3f, 0.5f, 0.0f, 0.0f, 0.0f, "attackPeasant");
    Strike(*enemy, hero, *data);
    auto& strike = StateScene::State<AnimStateAttackMelee>(*enemy, kPeasantAttack);
    // The hero stands one unit ahead at this point, so the attack begins at once with nothing to
    // turn to or close in on.
    s.Frames(1);
    ASSERT_EQ(strike.State, MeleeState::E_ATTACKING);
    // The hero steps to where the test wants it before the hit.
    const float rad = c.angle * ry::Math::Deg2Rad;
    // Moved after the attack has begun, as an earlier move could have been made up for by the turn
    // or the approach. The angle is taken from the enemy's +Z facing: 45 degrees at 1.0 puts the
    // hero at about (0.71, 0.71).
    hero->GetTransform().SetPosition(ry::Vector3(c.distance * std::sin(rad), 0.0f, c.distance * std::cos(rad)));
    while (!strike.Action->Hit)
        s.Frames(1);
    EXPECT_FLOAT_EQ(hero->BlackBoard.Health, c.hurts ? 88.0f : 100.0f) << c.what;
    EXPECT_EQ(s.player->comboHitNum, c.hurts ? 0 : 5) << c.what;
    EXPECT_EQ(StateScene::Current(*hero), c.hurts ? kHeroInjury : kIdle) << c.what;
    EXPECT_EQ(StateScene::Sounding(*enemy, "hit"), c.hurts ? 1 : 0) << c.what;
}

// The enemy's weapon range is 2: the hero is hurt closer than 1.5 and within 40 degrees.
INSTANTIATE_TEST_SUITE_P(Cases, EnemyStrike,
                         testing::Values(HeroHitCase{"straight ahead at 1.4", 1.4f, 0.0f, true},
                                         HeroHitCase{"straight ahead at 1.6", 1.6f, 0.0f, false},
                                         HeroHitCase{"35 degrees off at 1.0", 1.0f, 35.0f, true},
                                         HeroHitCase{"45 degrees off at 1.0", 1.0f, 45.0f, false}),
                         [](const testing::TestParamInfo<HeroHitCase>& info) {
                             // Googletest allows only letters, digits and underscores in these
                             // names, so the index is used; the descriptions contain spaces and
                             // dots.
                             return "Case" + std::to_string(info.index);
                         });

TEST_F(MeleeTest, AnInjuryTheHeroTakesIsAFreshActionThatGoesBackWhenTheInjuryEnds) {
    Agent* enemy = s.Make(Kind::Peasant, "Peasant", ry::Vector3(0.0f));
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f, 0.0f, 1.0f), 180.0f);
    auto data = Move(0.1f, 0.3f, 0.0f, 0.0f, 0.0f, "attackPeasant");
    Strike(*enemy, hero, *data);
    // A third of a second: past the hit at 0.1 s, with the injury still playing.
    for (int i = 0; i < 20; ++i)
        s.Frames(1);
    ASSERT_EQ(StateScene::Current(*hero), kHeroInjury);
    auto& injury = StateScene::State<game::AnimStateInjury>(*hero, kHeroInjury);
    ASSERT_TRUE(injury.Action);
    EXPECT_TRUE(injury.Action->Attacker.IsEmpty());
    // The push is along the enemy's facing, +Z, away from the enemy and with a length of one.
    EXPECT_NEAR(injury.Action->Impuls.z, 1.0f, 1e-4f);
    // Two more seconds, enough for both the hero's injury and the enemy's strike to run out and
    // give their actions back.
    for (int i = 0; i < 120; ++i)
        s.Frames(1);
    EXPECT_EQ(StateScene::Current(*hero), kIdle);
    EXPECT_EQ(StateScene::Current(*enemy), kIdle);
    EXPECT_EQ(s.ActionsInUse(), 0);
}

// ---- replacing a strike ----

TEST_F(MeleeTest, ANewStrikeEndsTheOldOneAndRestartsPreparing) {
    Agent* hero = Hero();
    auto first = Move(0.3f, 0.4f);
    auto second = Move(0.3f, 0.4f);
    Strike(*hero, nullptr, *first);
    // Five frames are about 0.083 s, so the first strike is replaced well before its hit at 0.3 s.
    s.Frames(5);
    ActionHandle<ActionAttack> old = HeroStrike().Action;
    Strike(*hero, nullptr, *second);
    // A replaced strike counts as a success with its phase closed, although it never hit, so
    // whoever waits on the old action is released.
    EXPECT_TRUE(old->IsSuccess());
    EXPECT_TRUE(old->AttackPhaseDone);
    EXPECT_FALSE(old->Hit);
    EXPECT_EQ(HeroStrike().State, MeleeState::E_PREPARING);
    EXPECT_EQ(HeroStrike().AnimAttackData, second.get());
    old = nullptr;
    FinishStrike();
    EXPECT_EQ(s.ActionsInUse(), 0);
}

TEST_F(MeleeTest, AStrikeWithoutAMoveLogsAndEndsAtOnce) {
    ry::LogCapture log;
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
    // The hero's set has a first move for every attack type; take the set away to leave none.
    hero->AnimSet = ry::Ref<game::AnimSet>();
    // Built by hand because Strike always fills in Data, and because the handle is needed
    // afterwards to see how the action ended.
    ActionHandle<ActionAttack> attack = ActionFactory::Create<ActionAttack>();
    attack->AttackType = game::E_AttackType::X;
    StateScene::Give(*hero, attack);
    EXPECT_TRUE(log.Contains("AnimAttackData == null"));
    // Checked before any frame is run: the action has already failed and closed its phase while it
    // was being handed over.
    EXPECT_TRUE(attack->IsFailed());
    EXPECT_TRUE(attack->AttackPhaseDone);
    s.Frames(2);
    EXPECT_EQ(StateScene::Current(*hero), kIdle);
    attack = nullptr;
    EXPECT_EQ(s.ActionsInUse(), 0);
}

// ---- breakables ----

TEST_F(MeleeTest, TheHerosStrikeBreaksPropsOfItsGameZoneInSixtyDegreesOnceAndPaysFifty) {
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
    ry::GameObject* area = s.rt.CreateGameObject("Area");
    // Breakables are looked for under the game zone's object, which is separate from the spawn
    // zone that holds the enemies; this hero has no spawn zone from MakeZone.
    s.player->currentGameZone = ry::Ref<ry::GameObject>(area);
    struct Prop {
        const char* name;
        ry::Vector3 at;
        bool breaks;
    };
    const Prop props[] = {
        {"Ahead", {0.0f, 0.0f, 1.0f}, true},
        {"FiftyDegrees", {std::sin(50.0f * ry::Math::Deg2Rad), 0.0f, std::cos(50.0f * ry::Math::Deg2Rad)}, true},
        {"SeventyDegrees", {std::sin(70.0f * ry::Math::Deg2Rad), 0.0f, std::cos(70.0f * ry::Math::Deg2Rad)}, false},
        {"OutOfReach", {0.0f, 0.0f, 2.3f}, false},
    };
    std::vector<game::BreakableObject*> made;
    for (const Prop& p : props) {
        // Made a child of the area, since belonging to the game zone is what puts a prop up for
        // testing.
        ry::GameObject* o = s.rt.CreateGameObject(p.name, &area->GetTransform());
        // Whether or not the height counts, no row changes: it would bring the prop at 50 degrees
        // to about 55, still under 60, and leave the one at 2.3 out of reach.
        o->GetTransform().SetPosition(p.at + ry::Vector3(0.0f, 0.5f, 0.0f));
        made.push_back(o->AddComponent<game::BreakableObject>());
    }
    auto data = Move(0.1f, 0.3f);
    // The second strike swings at props already broken, which shows that they neither break nor
    // pay again. Each strike is finished before the next so that neither cuts the other short.
    for (int strike = 0; strike < 2; ++strike) {
        Strike(*hero, nullptr, *data);
        FinishStrike();
    }
    for (size_t i = 0; i < made.size(); ++i) {
        // Breakable reads true on a prop that has been broken, which is also switched off; the
        // others keep false and stay active.
        EXPECT_EQ(made[i]->Breakable, props[i].breaks) << props[i].name;
        EXPECT_EQ(made[i]->IsActive(), !props[i].breaks) << props[i].name;
    }
    EXPECT_EQ(coins->Coins(), 100);  // two props, once each
}

}  // namespace
