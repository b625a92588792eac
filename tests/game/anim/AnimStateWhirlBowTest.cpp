// The two-sword fighter's whirl (damage on every update in range, 10 per 1/60 s at any frame rate,
// the spin sound every 0.75 s, the blades' window, the end at 0.9 of the clip) and the bowman's
// shot (the turn without a target at 1040 degrees per second, one shot at HitTime along the facing
// reached, the end at the longer of the clip and AttackEndTime, the time scale put back when it
// is cut short).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AnimStateScene.h"
#include "engine/animation/Animation.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "game/agent/ActionAttack.h"
#include "game/agent/ActionAttackWhirl.h"
#include "game/agent/ActionInjury.h"
#include "game/agent/WorldStateProp.h"
#include "game/anim/AnimFSMEnemyArcher.h"
#include "game/anim/AnimFSMEnemyDoubleSwordsman.h"
#include "game/anim/AnimFSMPlayer.h"
#include "game/anim/AnimSet.h"
#include "game/anim/AnimStateAttackBow.h"
#include "game/anim/AnimStateAttackWhirl.h"
#include "game/effects/CombatEffectsManager.h"
#include "game/enemies/Arrow.h"
#include "game/enemies/ArrowManager.h"

using namespace anim_state_test;
using game::ActionFactory;
using game::ActionHandle;
using game::Agent;

namespace {

// Each test hands an attack action to a fighter or archer made by StateScene, steps frames, and
// reads the outcome from the blackboard, the machine's current state, the effect pool, the arrows
// and the playing voices. The start time is noted right after the action is given, before any
// frame runs, so it equals the level time at which the state was entered, and expected moments are
// offsets from it. Updates fall on frame borders, so most time checks allow a frame or two. Some
// tests give a second action in mid-attack to see what leaving or restarting the state cleans up.
constexpr int kWhirl = static_cast<int>(game::AnimFSMEnemyDoubleSwordsman::E_MyAnimState::AttackWhirl);
// The machine hands out its states by number, so the enum values are cast once here. They must
// match the class asked for in StateScene::State, which casts dynamically and reports a mismatch.
constexpr int kBow = static_cast<int>(game::AnimFSMEnemyArcher::E_MyAnimState::attack);
constexpr int kArcherInjury = static_cast<int>(game::AnimFSMEnemyArcher::E_MyAnimState::injury);
constexpr int kHeroInjury = static_cast<int>(game::AnimFSMPlayer::E_MyAnimState::E_INJURY);

// A missing property counts as not idling.
bool Idling(const Agent& agent) {
    const game::WorldStateProp* prop = agent.WorldState.GetWSProperty(game::E_PropKey::E_IDLING);
    return prop && prop->GetBool();
}

class WhirlTest : public testing::Test {
protected:
    // The fighter at the origin facing +Z, the hero `heroZ` ahead of it, facing it.
    void Make(float heroZ) {
        fighter = s.Make(Kind::TwoSword, "Fighter", ry::Vector3(0.0f));
        hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f, 0.0f, heroZ), 180.0f);
        // Cleared after both characters have run their first frames, so a true value read later
        // was set after this point.
        fighter->WorldState.SetWSProperty(game::E_PropKey::E_IDLING, false);
    }
    void Whirl() {
        // The local handle goes when this returns, leaving the action to the machine; that is what
        // lets ActionsInUse fall to 0 once the whirl has ended.
        ActionHandle<game::ActionAttackWhirl> whirl = ActionFactory::Create<game::ActionAttackWhirl>();
        whirl->Data = ry::Ref<game::AnimAttackData>(fighter->AnimSet->GetWhirlAttackAnim());
        StateScene::Give(*fighter, whirl);
        start = StateScene::Now();
    }
    game::AnimStateAttackWhirl& State() { return StateScene::State<game::AnimStateAttackWhirl>(*fighter, kWhirl); }
    // Taken from the loaded clip, so the time windows in the tests follow its real length.
    float ClipLength() { return fighter->GetComponent<ry::Animation>()->GetState("attackWhirl")->Length(); }

    StateScene s;
    Agent* fighter = nullptr;
    Agent* hero = nullptr;
    float start = 0.0f;
};

TEST_F(WhirlTest, HurtsTheHeroOnEveryUpdateInWeaponRangeFromTenPercentOfTheClip) {
    Make(1.2f);
    // Any value but 0 works here: it makes the reset of the combo count by the first injury
    // visible.
    s.player->comboHitNum = 4;
    Whirl();
    ASSERT_EQ(StateScene::Current(*fighter), kWhirl);
    // The spin neither moves nor hurts before this moment.
    const float movesFrom = start + 0.1f * ClipLength();
    int hurtFrames = 0;
    for (int frame = 0; frame < 45; ++frame) {
        // Keep the hero within reach (each injury pushes it away and the spin closes in).
        hero->GetTransform().SetPosition(fighter->Position() + fighter->Forward() * 1.2f);
        // Read anew each frame, so the loss of 10 is checked update by update and not as a total.
        const float before = hero->BlackBoard.Health;
        s.Frames(1);
        const float now = StateScene::Now();
        if (now <= movesFrom) {
            EXPECT_FLOAT_EQ(hero->BlackBoard.Health, before) << "hurt at " << now - start;
            EXPECT_EQ(s.player->comboHitNum, 4);
        } else {
            EXPECT_FLOAT_EQ(hero->BlackBoard.Health, before - 10.0f) << "at " << now - start;
            EXPECT_EQ(s.player->comboHitNum, 0);
            EXPECT_EQ(StateScene::Current(*hero), kHeroInjury);
            ++hurtFrames;
        }
        // A fresh injury every update: the hero's injury state holds only the newest.
        EXPECT_LE(s.ActionsInUse(), 2) << "at " << now - start;
    }
    // Guards against an empty pass: 45 frames are 0.75 s, and if a tenth of the clip took that
    // long, the loop would never reach the branch that checks the damage.
    EXPECT_GT(hurtFrames, 10);

    // Out of reach: no more harm.
    hero->GetTransform().SetPosition(fighter->Position() + ry::Vector3(0.0f, 0.0f, 20.0f));
    const float health = hero->BlackBoard.Health;
    s.Frames(10);
    EXPECT_FLOAT_EQ(hero->BlackBoard.Health, health);
}

TEST(WhirlDamage, IsTenPerSixtiethOfASecondOfGameTimeAtAnyFrameRate) {
    // 30, 60 and 144 updates a second: each update in reach takes 10 x dt x 60, so half a second
    // in reach costs the same 300 health whatever the display.
    struct Rate {
        float frame;
        float perUpdate;
    };
    // 10 x dt x 60 gives 20, 10 and about 4.17 health per update. Half a second holds 15, 30 and
    // 72 updates, and each product is 300.
    const Rate rates[] = {{1.0f / 30.0f, 20.0f}, {1.0f / 60.0f, 10.0f}, {1.0f / 144.0f, 10.0f * 60.0f / 144.0f}};
    for (const Rate& r : rates) {
        StateScene scene;
        Agent* twin = scene.Make(Kind::TwoSword, "Fighter", ry::Vector3(0.0f));
        Agent* target = scene.Make(Kind::Hero, "Hero", ry::Vector3(0.0f, 0.0f, 1.2f), 180.0f);
        twin->WorldState.SetWSProperty(game::E_PropKey::E_IDLING, false);
        ActionHandle<game::ActionAttackWhirl> whirl = ActionFactory::Create<game::ActionAttackWhirl>();
        whirl->Data = ry::Ref<game::AnimAttackData>(twin->AnimSet->GetWhirlAttackAnim());
        StateScene::Give(*twin, whirl);
        const float from = StateScene::Now();
        float taken = 0.0f;
        // From 1 s in (well past the tenth of the clip where the spin starts) to 1.5 s in.
        while (StateScene::Now() < from + 1.5f - 1e-4f) {
            target->GetTransform().SetPosition(twin->Position() + twin->Forward() * 1.2f);
            target->BlackBoard.Health = 1000.0f;  // never down, and fine-grained enough to measure
            const float before = target->BlackBoard.Health;
            // Steps the runtime directly, because Frames always uses 1/60 s.
            scene.rt.Step(r.frame);
            const float lost = before - target->BlackBoard.Health;
            // With the margin, the update that lands on 1.0 s is left out and the one on 1.5 s is
            // counted, which gives exactly half a second of updates.
            if (StateScene::Now() > from + 1.0f + 1e-4f) {
                EXPECT_NEAR(lost, r.perUpdate, 1e-3f) << "at " << 1.0f / r.frame << " Hz";
                taken += lost;
            }
        }
        EXPECT_NEAR(taken, 300.0f, 1.0f) << "at " << 1.0f / r.frame << " Hz";
    }
}

TEST_F(WhirlTest, TheSpinSoundPlaysFromThreeQuartersOfASecondAndThenEveryThreeQuarters) {
    Make(40.0f);  // far off: the spin moves all along and never reaches the hero
    Whirl();
    std::vector<float> starts;
    int sounding = 0;
    // The 10 s limit only ends the loop if the state never does.
    while (StateScene::Current(*fighter) == kWhirl && StateScene::Now() < start + 10.0f) {
        s.Frames(1);
        // The clip is called roll because StateScene::Make fills the agent's RollSounds with it.
        const int now = StateScene::Sounding(*fighter, "roll");
        // A rise in the number of voices marks a new start, so a sound may still be ringing when
        // the next one begins.
        if (now > sounding)
            starts.push_back(StateScene::Now() - start);
        sounding = now;
    }
    // Three starts give at least two gaps to measure below.
    ASSERT_GE(starts.size(), 3u);
    // The sound comes on the first update past 0.75 s, so it is late by at most one frame. The
    // gaps below follow the same rule, because each is counted from the previous sound.
    EXPECT_GT(starts[0], 0.75f);
    EXPECT_LE(starts[0], 0.75f + kFrame + 1e-4f);
    for (size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GT(starts[i] - starts[i - 1], 0.75f - 1e-4f) << "sound " << i;
        EXPECT_LE(starts[i] - starts[i - 1], 0.75f + kFrame + 1e-4f) << "sound " << i;
    }
    // The last one lies within 0.9 of the clip, when the state ends.
    EXPECT_LT(starts.back(), 0.9f * ClipLength() + kFrame);
}

TEST_F(WhirlTest, SpeedEasesTowardsTwoOnTheHermiteCurveAndTheStepIsTwiceTheSpeed) {
    Make(40.0f);
    Whirl();
    // One second after the movement begins the speed is well under way but has not reached 2.
    s.RunUntil(start + 0.1f * ClipLength() + 1.0f);
    const game::BlackBoard& bb = fighter->BlackBoard;
    // The weight is 3t² - 2t³ with t = SpeedSmooth x dt. For t = 0.1 it is 0.01 x 2.8 = 0.028, so
    // each update closes 2.8 percent of the gap that is left to 2.
    const float t = bb.SpeedSmooth * kFrame;
    const float weight = t * t * (3.0f - 2.0f * t);
    for (int frame = 0; frame < 30; ++frame) {
        // bb refers to the live blackboard, so the old speed has to be copied before the frame
        // changes it.
        const float speed = bb.Speed;
        const float z = fighter->Position().z;
        s.Frames(1);
        EXPECT_NEAR(bb.Speed, speed + (2.0f - speed) * weight, 1e-5f);
        // The step uses the speed already eased in this update. Only z is compared, since the
        // fighter faces +Z towards the hero 40 units ahead.
        EXPECT_NEAR(fighter->Position().z - z, 2.0f * bb.Speed * kFrame, 1e-3f);
    }
    // Strictly between the ends, so the curve was checked while it was still easing and not at
    // rest.
    EXPECT_GT(bb.Speed, 0.0f);
    EXPECT_LT(bb.Speed, 2.0f);
}

TEST_F(WhirlTest, TheBladesShowFromOneSecondToOneSecondBeforeTheEndAndGoBack) {
    // The whirl takes its blades from this manager's pool, so the manager must exist before the
    // attack.
    ry::GameObject* effectsObject = ry::Instantiate(ry::Resources::Load("Prefabs/Effects/CombatEffectsManager"));
    ASSERT_NE(effectsObject, nullptr);
    auto* effects = effectsObject->GetComponent<game::CombatEffectsManager>();
    Make(40.0f);
    s.Frames(1);
    // The baseline for the pool: one less while the blades are out, the same again once they are
    // back.
    const int freeAtStart = effects->Whirl.FreeCount();
    Whirl();
    const float length = ClipLength();
    // Checked on both sides of the one-second mark, 0.1 s before and 0.1 s after.
    s.RunUntil(start + 0.9f);
    EXPECT_TRUE(State().Effect.IsEmpty());
    s.RunUntil(start + 1.1f);
    EXPECT_FALSE(State().Effect.IsEmpty());
    EXPECT_EQ(effects->Whirl.FreeCount(), freeAtStart - 1);
    // 2.5 frames of slack let the update that takes the blades away happen first.
    s.RunUntil(start + length - 1.0f + 2.5f * kFrame);
    EXPECT_TRUE(State().Effect.IsEmpty());
    EXPECT_EQ(effects->Whirl.FreeCount(), freeAtStart);
    // Ends at 0.9 of the clip with E_IDLING set.
    s.RunUntil(start + 0.9f * length + 2.5f * kFrame);
    // The state ends by itself at this point and the machine falls back to the state at index 0.
    EXPECT_EQ(StateScene::Current(*fighter), 0);
    EXPECT_TRUE(Idling(*fighter));
    EXPECT_EQ(s.ActionsInUse(), 0);
}

TEST_F(WhirlTest, AWhirlCutShortGivesItsBladesBack) {
    ry::GameObject* effectsObject = ry::Instantiate(ry::Resources::Load("Prefabs/Effects/CombatEffectsManager"));
    auto* effects = effectsObject->GetComponent<game::CombatEffectsManager>();
    Make(40.0f);
    s.Frames(1);
    const int freeAtStart = effects->Whirl.FreeCount();
    Whirl();
    s.RunUntil(start + 1.5f);
    // Has to hold before the interruption, or the checks after it would prove nothing.
    ASSERT_FALSE(State().Effect.IsEmpty());
    StateScene::Give(*fighter, ActionFactory::Create(ActionFactory::E_Type::E_INJURY));
    // No frame has run since the injury was given, so the blades are returned while the old state
    // is being left, not by a later update.
    EXPECT_TRUE(State().Effect.IsEmpty());
    EXPECT_EQ(effects->Whirl.FreeCount(), freeAtStart);
    EXPECT_FLOAT_EQ(fighter->BlackBoard.Speed, 0.0f);
}

TEST(WhirlWithoutHero, SpinsOnWithoutAHeroToAimAtOrHurt) {
    StateScene s;
    Agent* fighter = s.Make(Kind::TwoSword, "Fighter", ry::Vector3(0.0f));
    ActionHandle<game::ActionAttackWhirl> whirl = ActionFactory::Create<game::ActionAttackWhirl>();
    whirl->Data = ry::Ref<game::AnimAttackData>(fighter->AnimSet->GetWhirlAttackAnim());
    StateScene::Give(*fighter, whirl);
    // This handle would keep the action in use and the last check above 0.
    whirl = nullptr;
    // 300 frames are 5 s, enough for the whirl to run to its end.
    s.Frames(300);
    EXPECT_EQ(StateScene::Current(*fighter), 0);
    EXPECT_EQ(s.ActionsInUse(), 0);
}

// ---- the bow ----

class BowTest : public testing::Test {
protected:
    void SetUp() override { archer = s.Make(Kind::Archer, "Archer", ry::Vector3(0.0f)); }
    // A shot with `data` at `target` (or along `dir` without one).
    void Shoot(game::AnimAttackData& data, Agent* target, const ry::Vector3& dir) {
        // The state only refers to the move, which the caller goes on owning, so the data must
        // outlive the shot. The action's own handle is dropped on return.
        ActionHandle<game::ActionAttack> attack = ActionFactory::Create<game::ActionAttack>();
        attack->Target = ry::Ref<Agent>(target);
        attack->Data = ry::Ref<game::AnimAttackData>(&data);
        attack->AttackDir = dir;
        StateScene::Give(*archer, attack);
        start = StateScene::Now();
    }
    game::AnimStateAttackBow& State() { return StateScene::State<game::AnimStateAttackBow>(*archer, kBow); }

    StateScene s;
    Agent* archer = nullptr;
    float start = 0.0f;
};

TEST_F(BowTest, WithoutATargetItTurnsToAttackDirAt1040DegreesASecondAndShootsAlongItOnce) {
    auto* arrows = s.rt.CreateGameObject("Arrows")->AddComponent<game::ArrowManager>();
    auto data = Move(0.5f, 1.0f, 0.0f, 0.0f, 0.0f, "bowFire");
    Shoot(*data, nullptr, ry::Vector3(1.0f, 0.0f, 0.0f));  // 90 degrees to the right
    ASSERT_EQ(StateScene::Current(*archer), kBow);
    // 90 degrees at 1040 a second take 0.0865 s.
    EXPECT_NEAR(State().RotationTime, 90.0f / 1040.0f, 1e-6f);
    // 90 / 1040 = 0.0865 s: not there after 5 frames, there after 6.
    s.Frames(5);
    // Five frames are 0.083 s, just short of the turn time. The wide range from 60 to 89 leaves
    // the shape of the turn open.
    EXPECT_LT(YawOf(*archer), 89.0f);
    EXPECT_GT(YawOf(*archer), 60.0f);
    s.Frames(1);
    // Six frames are 0.1 s, past the end of the turn, and the yaw must stop at 90 and not run
    // over.
    EXPECT_NEAR(YawOf(*archer), 90.0f, 0.01f);

    int shots = 0;
    while (StateScene::Current(*archer) == kBow && StateScene::Now() < start + 5.0f) {
        // Remembered before the frame, so the shot is counted only on the frame where Hit changes
        // to true.
        const bool had = State().Action->Hit;
        s.Frames(1);
        // The action is tested for null because the frame just run may have ended the state and
        // released it.
        if (!had && State().Action && State().Action->Hit) {
            ++shots;
            EXPECT_GE(StateScene::Now(), start + 0.5f - 1e-4f);
            EXPECT_LT(StateScene::Now(), start + 0.5f + kFrame);
            EXPECT_EQ(StateScene::Sounding(*archer, "hit"), 1);
            EXPECT_NEAR(YawOf(*archer), 90.0f, 0.01f);
            // One arrow, 1.5 units up, flying along the facing reached.
            const game::Arrow* arrow = s.rt.FindObjectOfType<game::Arrow>();
            ASSERT_NE(arrow, nullptr);
            EXPECT_NEAR(arrow->Direction.x, 1.0f, 1e-3f);
            EXPECT_NEAR(arrow->Direction.z, 0.0f, 1e-3f);
            EXPECT_FLOAT_EQ(arrow->Speed, 15.0f);
            EXPECT_FLOAT_EQ(arrow->Damage, data->HitDamage);
            EXPECT_NEAR(arrow->GetTransform().Position().y, archer->Position().y + 1.5f, 1e-3f);
        }
    }
    EXPECT_EQ(shots, 1);
    // Hit may change only once while arrows still go out, so the launches are counted separately.
    EXPECT_EQ(arrows->ArrowsLaunched(), 1);
    EXPECT_TRUE(Idling(*archer));
}

TEST_F(BowTest, TheShotLastsTheLongerOfTheClipAndItsAttackEndTime) {
    struct Row {
        float attackEnd;
        float lasts;  // seconds
    };
    const float clip = archer->GetComponent<ry::Animation>()->GetState("bowFire")->Length();
    // In the first row the attack ends at 1 s and the clip decides the length; in the second the
    // attack outlasts the clip by 0.8 s and decides it.
    const Row rows[] = {{1.0f, clip}, {clip + 0.8f, clip + 0.8f}};
    for (const Row& r : rows) {
        auto data = Move(0.5f, r.attackEnd, 0.0f, 0.0f, 0.0f, "bowFire");
        Shoot(*data, nullptr, archer->Forward());
        EXPECT_NEAR(State().EndOfStateTime, start + r.lasts, 1e-4f);
        while (StateScene::Current(*archer) == kBow && StateScene::Now() < start + 10.0f)
            s.Frames(1);
        EXPECT_GE(StateScene::Now(), start + r.lasts - 1e-4f);
        // The end is noticed on the first update past it, and two frames leave room for that
        // update and for rounding.
        EXPECT_LT(StateScene::Now(), start + r.lasts + 2.0f * kFrame + 1e-4f);
    }
    EXPECT_EQ(s.ActionsInUse(), 0);
}

TEST_F(BowTest, WithATargetItAimsAt180AndTracksTheTargetAt100DegreesASecond) {
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(5.0f, 0.0f, 0.0f));
    auto data = Move(2.0f, 3.0f, 0.0f, 0.0f, 0.0f, "bowFire");
    Shoot(*data, hero, ry::Vector3(1.0f, 0.0f, 0.0f));
    // With a target the planned turn uses 180 degrees a second: 90 / 180 = 0.5 s.
    EXPECT_NEAR(State().RotationTime, 90.0f / 180.0f, 1e-5f);
    // Every update re-aims at the target, so the turn runs at the tracking pace.
    s.RunUntil(start + 0.45f);
    // 0.45 s at 100 degrees a second is 45 degrees; at the planned 180 it would already be 81.
    EXPECT_NEAR(YawOf(*archer), 45.0f, 3.0f);
    s.RunUntil(start + 1.5f);
    // The full 90 degrees take 0.9 s at this pace, so by 1.5 s the archer faces the hero, still
    // before the shot at 2 s.
    EXPECT_NEAR(YawOf(*archer), 90.0f, 0.5f);
    // The target walks round to +Z: the archer follows at 100 degrees per second.
    hero->GetTransform().SetPosition(ry::Vector3(0.0f, 0.0f, 5.0f));
    s.Frames(12);  // 0.2 s
    // 0.2 s at 100 degrees a second is 20 degrees, so the yaw comes back from 90 to 70.
    EXPECT_NEAR(YawOf(*archer), 70.0f, 3.0f);
}

TEST_F(BowTest, AShotCutShortPutsTheTimeScaleBackToOne) {
    auto data = Move(2.0f, 3.0f, 0.0f, 0.0f, 0.0f, "bowFire");
    Shoot(*data, nullptr, archer->Forward());
    s.Frames(3);
    // Slowed down after the shot has begun, so the value of 1 read below must come from leaving
    // the state.
    ry::Time::SetTimeScale(0.25f);
    StateScene::Give(*archer, ActionFactory::Create(ActionFactory::E_Type::E_INJURY));
    EXPECT_EQ(StateScene::Current(*archer), kArcherInjury);
    // Checked before any frame runs: the scale is restored during the switch to the injury state.
    EXPECT_FLOAT_EQ(ry::Time::TimeScale(), 1.0f);
}

TEST_F(BowTest, ANewShotRestartsTheOldOneFinishedWithoutAnArrow) {
    auto data = Move(0.5f, 1.0f, 0.0f, 0.0f, 0.0f, "bowFire");
    Shoot(*data, nullptr, archer->Forward());
    s.Frames(3);
    // A second handle keeps the first action alive after the state has let go of it, so its result
    // can still be read.
    ActionHandle<game::ActionAttack> first = State().Action;
    Shoot(*data, nullptr, archer->Forward());
    // The replaced action is reported as a success although it never fired, so success alone does
    // not mean that an arrow flew; Hit tells that.
    EXPECT_TRUE(first->IsSuccess());
    EXPECT_FALSE(first->Hit);
    EXPECT_FALSE(State().Action->Hit);
    // The time to fire counts from the new shot: three frames in, it lies 0.05 s later than the
    // first shot's would have.
    EXPECT_NEAR(State().FireTime, StateScene::Now() + 0.5f, 1e-5f);
}

}  // namespace
