// Combat effect pools: the copies made at creation and their order, growth by two, placing and
// facing, carried whirl and roll effects, copies that come back once their particles are done, and
// pools that stay bounded over a long fight. The manager and its templates come from content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/agent/Agent.h"
#include "game/effects/CombatEffectsManager.h"

using game::CombatEffect;
using game::CombatEffectsManager;

namespace {

// The effects manager is driven through its play and return calls and through runtime frames, with
// the pool counts and the placed copies checked after each. A pool holds its free copies in a
// queue, Cache, and the playing ones in InUse: a play takes the front of the queue, and a finished
// or returned copy joins the back. Stepping the runtime is what brings finished copies home, so
// tests that need copies to stay out simply do not step. Whirl and roll copies hang on the agent
// that carries them and are handed back by an explicit return call.
constexpr float kFrame = 1.0f / 60.0f;

// Gives null when no object comes of the prefab or when it lacks the component; SetUp turns that
// into a fatal failure, so the test body does not run on a null manager.
CombatEffectsManager* MakeManager() {
    ry::GameObject* o = ry::Instantiate(ry::Resources::Load("Prefabs/Effects/CombatEffectsManager"));
    return o ? o->GetComponent<CombatEffectsManager>() : nullptr;
}

// Compares axis by axis with a small tolerance, because positions and directions that pass through
// rotations and parent transforms pick up rounding errors.
void ExpectNear(const ry::Vector3& want, const ry::Vector3& got, const char* what) {
    EXPECT_NEAR(want.x, got.x, 1e-4f) << what;
    EXPECT_NEAR(want.y, got.y, 1e-4f) << what;
    EXPECT_NEAR(want.z, got.z, 1e-4f) << what;
}

class CombatEffectsTest : public testing::Test {
protected:
    void SetUp() override {
        fx = MakeManager();
        ASSERT_NE(fx, nullptr);
        // Making the manager also registers it as the shared instance, which other code, such as a
        // fading agent, can reach without being given a pointer.
        ASSERT_EQ(fx, CombatEffectsManager::Instance());
    }
    ry::Runtime rt;
    CombatEffectsManager* fx = nullptr;
};

}  // namespace

// The table holds pointers to members, so one loop can walk the pools and the manager's children
// side by side. The child index runs on across pools: Blood takes 0 to 19, BloodBig 20 to 39,
// BlockHit 40 to 49, and so on up to the single Disappear copy at 74.
TEST_F(CombatEffectsTest, PoolsStartWithTheirCountsMadeInCreationOrder) {
    struct Case {
        CombatEffect CombatEffectsManager::*pool;
        const char* templateRoot;
        int count;
    };
    // Creation order: the carried whirl and roll effects come before spawn and disappear.
    const Case order[] = {
        {&CombatEffectsManager::Blood, "EffectBlood", 20},
        {&CombatEffectsManager::BloodBig, "EffectBloodBig", 20},
        {&CombatEffectsManager::BlockHit, "EffectBlockHit", 10},
        {&CombatEffectsManager::BlockBreak, "EffectBlockBreak", 3},
        {&CombatEffectsManager::Critical, "EffectCritical", 5},
        {&CombatEffectsManager::Knockdown, "EffectKnockdown", 5},
        {&CombatEffectsManager::Whirl, "EffectWhirl", 3},
        {&CombatEffectsManager::Roll, "EffectRoll", 3},
        {&CombatEffectsManager::Spawn, "EffectSpawn", 5},
        {&CombatEffectsManager::Disappear, "EffectDisappear", 1},
    };
    const ry::Transform& holder = fx->GetTransform();
    int child = 0;
    for (const Case& c : order) {
        SCOPED_TRACE(c.templateRoot);
        const CombatEffect& pool = fx->*c.pool;
        EXPECT_EQ(c.count, pool.MadeCount());
        EXPECT_EQ(c.count, pool.FreeCount());
        EXPECT_EQ(0, pool.InUseCount());
        for (int i = 0; i < c.count; ++i, ++child) {
            // Fatal, because GetChild on the next line needs a valid index.
            ASSERT_LT(child, holder.ChildCount());
            const ry::GameObject& copy = holder.GetChild(child)->GetGameObject();
            EXPECT_EQ(c.templateRoot, copy.Name());
            EXPECT_FALSE(copy.ActiveSelf()) << "free copies are switched off";
        }
    }
    // The counts add up to 75, so this also fails if the manager has a child that belongs to no
    // pool in the table.
    EXPECT_EQ(child, holder.ChildCount());
}

TEST_F(CombatEffectsTest, AnEmptyPoolMakesTwoMoreAndUsesOne) {
    struct Step {
        int play;  // the n-th blood splash of the level
        int made;
        int free;
    };
    // Splash 20 uses the last free copy. Splash 21 finds the queue empty, so two are made and one
    // is used: 22 made, 1 free. Splash 22 takes that one, and 23 grows the pool again to 24.
    const Step steps[] = {{20, 20, 0}, {21, 22, 1}, {22, 22, 0}, {23, 24, 1}};
    int played = 0;
    for (const Step& s : steps) {
        // The count carries over from step to step, and no frame runs in between, so no copy comes
        // back and the number in use equals the number of splashes played.
        while (played < s.play) {
            fx->PlayBloodEffect(ry::Vector3(0.0f), ry::Vector3(0.0f, 0.0f, 1.0f));
            ++played;
        }
        SCOPED_TRACE(testing::Message() << "after splash " << s.play);
        EXPECT_EQ(s.made, fx->Blood.MadeCount());
        EXPECT_EQ(s.free, fx->Blood.FreeCount());
        EXPECT_EQ(s.play, fx->Blood.InUseCount());
    }
}

TEST_F(CombatEffectsTest, PlayPlacesTheCopyAndTurnsItToTheDirection) {
    struct Case {
        ry::Vector3 dir;
        ry::Vector3 wantForward;
    };
    // The second direction has length 3 and must still give a unit forward, so only its heading
    // counts.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, -1.0f}},
        {{0.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},  // no direction: the copy keeps its rotation
    };
    for (const Case& c : cases) {
        const ry::Vector3 pos(4.0f, 0.0f, -2.0f);
        // The next free copy was last turned to -X.
        ASSERT_FALSE(fx->BlockHit.Cache.empty());
        // Gives the copy a known rotation before it is played. The zero direction can then be told
        // apart: the copy must still face -X instead of some default.
        fx->BlockHit.Cache.front().Placement->SetRotation(ry::Math::LookRotation(ry::Vector3(-1.0f, 0.0f, 0.0f)));
        const game::CacheData copy = fx->BlockHit.Play(pos, c.dir);
        ASSERT_FALSE(copy.IsEmpty());
        EXPECT_TRUE(copy.SceneObject->ActiveSelf());
        ExpectNear(pos, copy.Placement->Position(), "position");
        ExpectNear(c.wantForward, copy.Placement->Forward(), "forward");
        for (const auto& p : copy.Particles) {
            if (p) {
                EXPECT_TRUE(p->IsPlaying());
            }
        }
    }
}

TEST_F(CombatEffectsTest, WhirlRidesOnTheAttackerAtChestHeightFacingItsWay) {
    ry::GameObject* attacker = rt.CreateGameObject("Attacker");
    attacker->GetTransform().SetRotation(ry::Math::LookRotation(ry::Vector3(1.0f, 0.0f, 0.0f)));
    const game::CacheData whirl = fx->PlayWhirlEffect(attacker->GetTransform());
    ASSERT_FALSE(whirl.IsEmpty());
    EXPECT_TRUE(whirl.SceneObject->ActiveSelf());
    ExpectNear(ry::Vector3(0.0f, 1.6f, 0.0f), whirl.Placement->Position(), "placed");
    ExpectNear(ry::Vector3(1.0f, 0.0f, 0.0f), whirl.Placement->Forward(), "facing");
    // No frame is stepped after the move: the whirl follows at once because it is a child of the
    // attacker, keeping its 1.6 above the ground.
    attacker->GetTransform().SetPosition(ry::Vector3(5.0f, 0.0f, 3.0f));
    ExpectNear(ry::Vector3(5.0f, 1.6f, 3.0f), whirl.Placement->Position(), "carried");

    fx->ReturnWhirlEffect(whirl);
    // Back under the manager, the copy no longer shares the attacker's fate and survives if that
    // object is destroyed.
    EXPECT_EQ(&fx->GetTransform(), whirl.Placement->Parent());
    EXPECT_FALSE(whirl.SceneObject->ActiveSelf()) << "a returned whirl stops spinning";
}

// With three copies A, B and C, playing and returning A leaves the queue as B, C, A. The next
// plays therefore give B, C and then A again, and since the queue never runs dry the pool stays at
// three.
TEST_F(CombatEffectsTest, AReturnedWhirlQueuesBehindTheOtherFreeCopies) {
    ry::GameObject* attacker = rt.CreateGameObject("Attacker");
    const game::CacheData first = fx->PlayWhirlEffect(attacker->GetTransform());
    fx->ReturnWhirlEffect(first);
    const game::CacheData second = fx->PlayWhirlEffect(attacker->GetTransform());
    const game::CacheData third = fx->PlayWhirlEffect(attacker->GetTransform());
    const game::CacheData fourth = fx->PlayWhirlEffect(attacker->GetTransform());
    EXPECT_FALSE(second == first);
    EXPECT_FALSE(third == first);
    EXPECT_FALSE(third == second);
    EXPECT_TRUE(fourth == first);
    EXPECT_EQ(3, fx->Whirl.MadeCount());
}

TEST_F(CombatEffectsTest, ACopyGivenBackTwiceIsQueuedOnce) {
    ry::GameObject* attacker = rt.CreateGameObject("Attacker");
    const game::CacheData whirl = fx->PlayWhirlEffect(attacker->GetTransform());
    fx->ReturnWhirlEffect(whirl);
    // Capturing starts after the first, proper return, so the message can come only from the
    // second one.
    ry::LogCapture log;
    fx->ReturnWhirlEffect(whirl);
    EXPECT_TRUE(log.Contains("already free"));
    // A fourth entry would mean the same copy is queued twice, and two attackers could then be
    // handed one whirl.
    EXPECT_EQ(3, fx->Whirl.FreeCount());
}

TEST_F(CombatEffectsTest, RollDustHangsBehindTheRoller) {
    ry::GameObject* roller = rt.CreateGameObject("Roller");
    roller->GetTransform().SetPosition(ry::Vector3(2.0f, 0.0f, 1.0f));
    const game::CacheData dust = fx->PlayRollEffect(roller->GetTransform());
    ASSERT_FALSE(dust.IsEmpty());
    EXPECT_EQ(&roller->GetTransform(), dust.Placement->Parent());
    EXPECT_TRUE(dust.SceneObject->ActiveSelf());
    ExpectNear(ry::Vector3(2.0f, 0.0f, 1.0f), dust.Placement->Position(), "at the roller");
    // The roller was never turned and faces +Z, so dust that points backwards faces -Z.
    ExpectNear(ry::Vector3(0.0f, 0.0f, -1.0f), dust.Placement->Forward(), "facing backwards");
    fx->ReturnRolllEffect(dust);
    EXPECT_EQ(3, fx->Roll.FreeCount());
    EXPECT_FALSE(dust.SceneObject->ActiveSelf());
}

TEST_F(CombatEffectsTest, PlayedCopiesComeBackOnceTheirParticlesAreDone) {
    const game::CacheData splash = fx->BloodBig.Play(ry::Vector3(0.0f), ry::Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(1, fx->BloodBig.InUseCount());
    rt.Step(kFrame);
    EXPECT_EQ(1, fx->BloodBig.InUseCount()) << "still splashing";
    // Starts at 1 because one frame has already been stepped. The limit of 600 frames, ten
    // seconds, keeps a copy that never comes back from hanging the test.
    int frames = 1;
    while (fx->BloodBig.InUseCount() > 0 && frames < 600) {
        rt.Step(kFrame);
        ++frames;
    }
    EXPECT_EQ(0, fx->BloodBig.InUseCount());
    // 120 frames are two seconds, while the time limit would need about 300, so passing shows that
    // the copy came back because its particles had finished.
    EXPECT_LT(frames, 120) << "back within two seconds, not at its five-second limit";
    EXPECT_EQ(20, fx->BloodBig.FreeCount());
    EXPECT_FALSE(splash.SceneObject->ActiveSelf());
    EXPECT_TRUE(fx->BloodBig.Cache.back() == splash) << "returned to the end of the free queue";
}

// Recycle is called directly with chosen times, so the limit can be tested on both sides without
// stepping for seconds. The bound is inclusive: 0.01 s before ReturnBy the copy stays out, and
// exactly at ReturnBy it is taken back though its particles are still alive.
TEST_F(CombatEffectsTest, ACopyStillPlayingGoesBackOnItsReturnTime) {
    const game::CacheData splash = fx->BloodBig.Play(ry::Vector3(0.0f), ry::Vector3(0.0f, 0.0f, 1.0f));
    rt.Step(kFrame);
    fx->BloodBig.Recycle(splash.ReturnBy - 0.01f);
    EXPECT_EQ(1, fx->BloodBig.InUseCount()) << "still splashing before its time";
    fx->BloodBig.Recycle(splash.ReturnBy);
    EXPECT_EQ(0, fx->BloodBig.InUseCount()) << "its time is up";
    EXPECT_FALSE(splash.SceneObject->ActiveSelf());
}

TEST_F(CombatEffectsTest, PoolsStayBoundedOverTenThousandPlays) {
    // Two hits a frame, alternately blood and sparks, for 5,000 frames: far more than the pools hold.
    int plays = 0;
    for (int frame = 0; frame < 5000; ++frame) {
        const ry::Vector3 pos(static_cast<float>(frame % 7), 0.0f, 0.0f);
        fx->PlayBloodEffect(pos, ry::Vector3(0.0f, 0.0f, 1.0f));
        fx->PlayBlockHitEffect(pos, ry::Vector3(1.0f, 0.0f, 0.0f));
        plays += 2;
        rt.Step(kFrame);
    }
    EXPECT_EQ(10000, plays);
    // A splash lasts about a second: at 60 a second some 60 to 70 are out at once.
    EXPECT_LE(fx->Blood.MadeCount(), 80);
    EXPECT_LE(fx->BlockHit.MadeCount(), 60);
    // Each copy made is either free or in use, so a lost or doubly listed copy breaks this sum.
    EXPECT_EQ(fx->Blood.MadeCount(), fx->Blood.FreeCount() + fx->Blood.InUseCount());
    // The upper bounds alone would let a slow leak pass. Ten more seconds at the same rate must
    // add no copy at all, which shows that returns keep up with plays.
    const int madeAfterWarmUp = fx->Blood.MadeCount();
    for (int frame = 0; frame < 600; ++frame) {
        fx->PlayBloodEffect(ry::Vector3(0.0f), ry::Vector3(0.0f, 0.0f, 1.0f));
        rt.Step(kFrame);
    }
    EXPECT_EQ(madeAfterWarmUp, fx->Blood.MadeCount()) << "a warm pool makes no more copies";
}

TEST_F(CombatEffectsTest, CopiesDestroyedWithTheirCarrierAreForgotten) {
    ry::GameObject* attacker = rt.CreateGameObject("Attacker");
    const game::CacheData whirl = fx->PlayWhirlEffect(attacker->GetTransform());
    // The whirl is a child of the attacker and goes with it. The handle kept here then reads as
    // empty, so a late return has to be harmless.
    ry::Destroy(attacker);
    rt.Step(kFrame);
    EXPECT_TRUE(whirl.IsEmpty());
    fx->ReturnWhirlEffect(whirl);  // nothing to give back
    // Two of the three copies are left, so the first two plays use them and the third has to make
    // more. Four filled results show that the destroyed copy is not handed out again.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(fx->PlayWhirlEffect(rt.CreateGameObject("Next")->GetTransform()).IsEmpty());
}

// The second manager is logged but not refused, and it replaces the first as the shared instance.
// Destroying it leaves no instance at all: the first manager is still alive but is not put back.
TEST_F(CombatEffectsTest, ASecondManagerIsReportedAndTakesOver) {
    ry::LogCapture log;
    ry::GameObject* other = rt.CreateGameObject("SecondEffects");
    CombatEffectsManager* second = other->AddComponent<CombatEffectsManager>();
    EXPECT_TRUE(log.Contains("SecondEffects is singleton, somebody is creating another instance !!"));
    EXPECT_EQ(second, CombatEffectsManager::Instance());
    ry::Destroy(other);
    rt.Step(kFrame);
    EXPECT_EQ(nullptr, CombatEffectsManager::Instance());
}

// Uses a bare component instead of the prefab, so no pool has a template. Plays must then return
// an empty copy, which callers can detect with IsEmpty.
TEST(CombatEffects, APoolWithoutTemplatePlaysNothingAndSaysSoOnce) {
    ry::Runtime rt;
    ry::LogCapture log;
    CombatEffectsManager* fx = rt.CreateGameObject("Bare")->AddComponent<CombatEffectsManager>();
    EXPECT_EQ(0, fx->Blood.MadeCount());
    EXPECT_TRUE(fx->Blood.Play(ry::Vector3(0.0f), ry::Vector3(0.0f, 0.0f, 1.0f)).IsEmpty());
    EXPECT_TRUE(fx->PlayWhirlEffect(rt.CreateGameObject("A")->GetTransform()).IsEmpty());
    fx->PlayBloodEffect(ry::Vector3(0.0f), ry::Vector3(0.0f, 0.0f, 1.0f));
    // Blood was played twice above, yet the message may appear once, so a missing template does
    // not flood the log during a fight.
    EXPECT_EQ(1, log.Count("pool 'Blood' has no effect template"));
    EXPECT_EQ(0, fx->Blood.InUseCount());
    // The regular update must also cope with pools that hold nothing.
    rt.StepFrames(3);
}

TEST_F(CombatEffectsTest, AFadingAgentLeavesTheDisappearEffectWhereItStood) {
    ry::GameObject* body = rt.CreateGameObject("Body");
    body->GetTransform().SetPosition(ry::Vector3(3.0f, 0.0f, 7.0f));
    game::Agent* agent = body->AddComponent<game::Agent>();
    agent->TransparentMaterial = ry::Material::Load("figure_fade");
    rt.Step(kFrame);
    // The 0.5 is the wait before the fade, 30 frames at 60 a second. After 20 frames the effect
    // must not be out yet; after 35, about 0.58 s, it must be.
    agent->Fadeout(0.5f);
    rt.StepFrames(20);
    EXPECT_EQ(0, fx->Disappear.InUseCount()) << "not before the fade starts";
    rt.StepFrames(15);
    // Fatal, since front() on an empty list would be undefined.
    ASSERT_EQ(1, fx->Disappear.InUseCount());
    ExpectNear(ry::Vector3(3.0f, 0.0f, 7.0f), fx->Disappear.InUse.front().Placement->Position(), "at the body");
}

TEST_F(CombatEffectsTest, GroundEffectsRiseAndHitEffectsFlyTheWayTheyFace) {
    struct Case {
        CombatEffect CombatEffectsManager::*pool;
        const char* name;
        ry::Vector3 dir;
        ry::Vector3 wantMostly;  // the mean direction the particles fly
    };
    // The ground effects are given a level direction but must rise along +Y, so particles that
    // merely followed the direction would score about 0 and fail. The hit effects must fly along
    // the direction they are given.
    const Case cases[] = {
        {&CombatEffectsManager::Spawn, "spawn", {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},
        {&CombatEffectsManager::Disappear, "disappear", {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {&CombatEffectsManager::Knockdown, "knockdown", {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},
        {&CombatEffectsManager::Blood, "blood", {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {&CombatEffectsManager::BlockHit, "sparks", {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const game::CacheData copy = (fx->*c.pool).Play(ry::Vector3(0.0f), c.dir);
        // One frame is stepped so that particles are out and have velocities to measure.
        rt.Step(kFrame);
        ry::Vector3 sum(0.0f);
        int count = 0;
        for (const auto& p : copy.Particles) {
            if (!p)
                continue;
            for (const ry::Particle& particle : p->Particles()) {
                // Each velocity counts with length 1, so a few fast particles cannot outweigh the
                // rest, and sideways spread largely cancels out in the sum.
                sum += ry::Math::Normalized(particle.velocity);
                ++count;
            }
        }
        // Without particles the sum would be zero and have no direction to compare.
        ASSERT_GT(count, 0);
        // A dot product of 0.7 between unit vectors is an angle of about 45 degrees, wide enough
        // for the random spread of the particles.
        EXPECT_GT(ry::Math::Dot(ry::Math::Normalized(sum), c.wantMostly), 0.7f);
    }
}
