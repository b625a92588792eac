// The world objects of a level: barriers closing and opening on their timings, a lever use that
// gives the hero its input back, breakables put back, camera triggers setting the hero's game zone,
// the level-flow triggers and the unlock rule, the keyboard machines and the ambient motions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Prefs.h"
#include "game/agent/Agent.h"
#include "game/level/BreakableObject.h"
#include "game/level/CheckNextLv.h"
#include "game/level/GameController.h"
#include "game/level/GlobalValue.h"
#include "game/level/LoadNextLevel.h"
#include "game/level/PadLock.h"
#include "game/level/ScaleAnimationOnObject.h"
#include "game/level/Teleport.h"
#include "game/level/TriggerBedna.h"
#include "game/level/TriggerCamera.h"
#include "game/level/TriggerLift.h"
#include "game/level/TriggerObject.h"
#include "game/level/TriggerTocna.h"
#include "game/level/TriggerVrata.h"
#include "game/level/moveRandom.h"
#include "game/player/Player.h"
#include "game/player/PlayerTestScene.h"
#include "game/player/playerController.h"

namespace {

// One step of the simulated clock. The timing tests widen their limits by two of these, about
// 0.033 s, because a change can only be seen on a frame boundary.
constexpr float kFrame = 1.0f / 60.0f;

// Steps whole frames until the level time has reached the end, so it can run over by up to one
// frame: 0.5 s takes about 30 steps. A zero or negative length steps nothing.
void RunFor(ry::Runtime& rt, float seconds) {
    const float end = ry::Time::TimeSinceLevelLoad() + seconds;
    while (ry::Time::TimeSinceLevelLoad() < end)
        rt.Step(kFrame);
}

// Builds a mono clip of zero samples whose only useful property is its length: 0.5 s gives 22050
// frames. The caller owns the clip and must keep it for as long as a component holds the raw
// pointer to it.
std::unique_ptr<ry::AudioClip> Silence(float seconds) {
    const size_t frames = static_cast<size_t>(seconds * 44100.0f);
    std::vector<int16_t> samples(frames, 0);
    return ry::AudioClip::FromPcm("silence", samples.data(), frames, 1, 44100);
}

// ---- barriers ----

struct Barrier {
    // The block is a child of the gate, but the tests read ActiveSelf, which is each object's own
    // flag, so hiding the gate does not by itself make the block read as off.
    explicit Barrier(ry::Runtime& rt) {
        object = rt.CreateGameObject("Gate");
        object->AddComponent<ry::Animation>();
        audio = object->AddComponent<ry::AudioSource>();
        block = rt.CreateGameObject("Block", &object->GetTransform());
        block->AddComponent<ry::BoxCollider>();
        lock = object->AddComponent<game::PadLock>();
        // Collision can only be set once AddComponent has returned, so Reset has to be called
        // again by hand afterwards.
        lock->Collision = ry::Ref<ry::GameObject>(block);
        lock->Reset();  // as when created with its Collision set (a scene's barrier)
    }
    ry::GameObject* object = nullptr;
    ry::GameObject* block = nullptr;
    ry::AudioSource* audio = nullptr;
    game::PadLock* lock = nullptr;
};

// Locking shows the gate and the block within the call itself, before a frame has run. The clip
// chain and the sound are then followed over time.
TEST(PadLock, StartsOpenAndHiddenAndLockingTwicePlaysTheClosingOnce) {
    ry::Runtime rt;
    Barrier b(rt);
    auto on = Silence(0.5f);
    b.lock->AnimON = ry::AnimationClip::Load("test/plain");
    b.lock->AnimLoop = ry::AnimationClip::Load("test/hold");
    b.lock->SoundOn = on.get();
    rt.Step(kFrame);
    EXPECT_EQ(b.lock->State, game::PadLock::E_State::E_OFF);
    EXPECT_FALSE(b.object->ActiveSelf());
    EXPECT_FALSE(b.block->ActiveSelf());

    b.lock->Lock();
    EXPECT_EQ(b.lock->State, game::PadLock::E_State::E_ON);
    EXPECT_TRUE(b.object->ActiveSelf());
    EXPECT_TRUE(b.block->ActiveSelf());
    auto* player = b.object->GetComponent<ry::Animation>();
    EXPECT_TRUE(player->IsPlaying("plain"));
    // The sound is counted only after a frame has been stepped.
    rt.Step(kFrame);
    EXPECT_EQ(b.audio->OneShotsPlaying(), 1);
    // The second Lock must come while the 0.5 s sound is still playing. A repeated sound would
    // then raise the count to 2, whereas after its end a restart would read as 1 again.
    RunFor(rt, 0.2f);
    b.lock->Lock();  // already closed: no second clip, no second sound
    rt.Step(kFrame);
    EXPECT_EQ(b.audio->OneShotsPlaying(), 1);
    // With the 0.2 s above this makes a little over 0.6 s since the first Lock, which is past the
    // end of the 0.4 s "plain" clip.
    RunFor(rt, 0.4f);
    EXPECT_TRUE(player->IsPlaying("hold"));  // the closed loop follows the closing clip
}

TEST(PadLock, UnlockingAnOpenBarrierDoesNothing) {
    ry::Runtime rt;
    Barrier b(rt);
    rt.Step(kFrame);
    b.lock->Unlock();
    // State was E_OFF before the call too, so only the routine count shows that Unlock did not
    // start an opening.
    EXPECT_EQ(b.lock->RunningRoutineCount(), 0);
    EXPECT_EQ(b.lock->State, game::PadLock::E_State::E_OFF);
}

// State turns to E_OFF at once, while the block and the gate go off later, one second apart. Code
// that reads State therefore sees an open barrier that still stands in the way for 1.3 s.
TEST(PadLock, A2sSoundAnd1sClipFreeTheWayAt1_3sAndHideTheBarrierAt2_3s) {
    ry::Runtime rt;
    Barrier b(rt);
    auto off = Silence(2.0f);
    b.lock->AnimOFF = ry::AnimationClip::Load("test/slide");  // 1 s
    b.lock->SoundOff = off.get();
    rt.Step(kFrame);
    b.lock->Lock();
    RunFor(rt, 0.5f);
    const float start = ry::Time::TimeSinceLevelLoad();
    b.lock->Unlock();
    EXPECT_EQ(b.lock->State, game::PadLock::E_State::E_OFF);
    // Runs to a moment counted from the Unlock rather than from the last check, so the overrun of
    // one wait is not added to the next.
    auto at = [&](float t) { RunFor(rt, start + t - ry::Time::TimeSinceLevelLoad()); };
    // Each change is bracketed by two frames on either side: the block is still there at about
    // 1.267 s and gone at about 1.333 s.
    at(1.3f - 2.0f * kFrame);
    EXPECT_TRUE(b.block->ActiveSelf());
    at(1.3f + 2.0f * kFrame);
    EXPECT_FALSE(b.block->ActiveSelf());
    EXPECT_TRUE(b.object->ActiveSelf());
    at(2.3f - 2.0f * kFrame);
    EXPECT_TRUE(b.object->ActiveSelf());
    at(2.3f + 2.0f * kFrame);
    EXPECT_FALSE(b.object->ActiveSelf());
}

// The second Lock comes 0.5 s into an opening whose clip lasts 1 s. The 2 s that follow give a
// leftover opening time to act: if Lock did not cancel it, the block or the gate could go off
// while State says E_ON.
TEST(PadLock, ABarrierClosedAgainWhileOpeningStaysClosed) {
    ry::Runtime rt;
    Barrier b(rt);
    b.lock->AnimOFF = ry::AnimationClip::Load("test/slide");
    rt.Step(kFrame);
    b.lock->Lock();
    b.lock->Unlock();
    RunFor(rt, 0.5f);
    b.lock->Lock();
    RunFor(rt, 2.0f);
    EXPECT_EQ(b.lock->State, game::PadLock::E_State::E_ON);
    EXPECT_TRUE(b.object->ActiveSelf());
    EXPECT_TRUE(b.block->ActiveSelf());
}

// ---- lever use ----

// A hero built from its prefab (with its animation machine) in a small room with a lever.
class LeverRoom : public ::testing::Test {
protected:
    // Virtual keys are cleared before and after each test, since a key left down by one test would
    // steer the hero of the next.
    void SetUp() override {
        ry::Input::System().ClearVirtual();
        std::string error;
        ASSERT_TRUE(rt.LoadSceneNow("Empty", error)) << error;
        ry::GameObject* ground = rt.CreateGameObject("Ground");
        ground->SetLayer(10);
        // The box is 1 high and centred at -0.5, so its top is at y = 0, the height at which the
        // lift test expects the hero to stand again.
        ground->GetTransform().SetPosition(ry::Vector3(0.0f, -0.5f, 0.0f));
        ground->AddComponent<ry::BoxCollider>()->SetSize(ry::Vector3(60.0f, 1.0f, 60.0f));
        hero = ry::Instantiate(ry::Resources::Load("Prefabs/Player/Hero"));
        ASSERT_NE(hero, nullptr);
        player = hero->GetComponent<game::Player>();
        lever = rt.CreateGameObject("Lever");
        // The lever is 4 north of the origin. Its trigger sphere reaches 0.8 around a centre 0.9
        // up, so a hero walking north meets it from about z = 3.2, a little before the entry point
        // at z = 3.6.
        lever->GetTransform().SetPosition(ry::Vector3(0.0f, 0.0f, 4.0f));
        auto* sphere = lever->AddComponent<ry::SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(0.8f);
        sphere->SetCenter(ry::Vector3(0.0f, 0.9f, 0.0f));
        ry::GameObject* entry = rt.CreateGameObject("Entry", &lever->GetTransform());
        entry->GetTransform().SetLocalPosition(ry::Vector3(0.0f, 0.0f, -0.4f));
        handle = rt.CreateGameObject("Handle", &lever->GetTransform());
        handle->AddComponent<ry::Animation>();
        use = lever->AddComponent<game::TriggerObject>();
        use->entryTransform = ry::Ref<ry::Transform>(&entry->GetTransform());
        use->InteractionObject = ry::Ref<ry::GameObject>(handle);
        // The 1 s clip is what the use lasts for in the tests that leave it set. The sound test
        // clears it so that the sound alone decides.
        use->ObjectAnim = ry::AnimationClip::Load("test/slide");
        rt.Step(kFrame);
    }
    void TearDown() override { ry::Input::System().ClearVirtual(); }

    // Walks north into the lever; the level time the hero's input went off, or -1.
    float WalkIntoTheLever() {
        // The cap of 600 frames (10 s) makes a missed lever a failed assertion instead of an
        // endless loop. The key is released on both outcomes, so the hero does not walk on by
        // itself when the input comes back.
        ry::Input::System().SetVirtualKey('w', true);
        for (int i = 0; i < 600 && player->useMode; ++i)
            rt.Step(kFrame);
        ry::Input::System().SetVirtualKey('w', false);
        // The loop stops in the very frame that useMode went off, so the returned time is exact to
        // one frame and the tests can measure from it.
        return player->useMode ? -1.0f : ry::Time::TimeSinceLevelLoad();
    }

    // Declared before the runtime, so it is built first and destroyed last and the capture also
    // spans the runtime's teardown.
    ry::LogCapture log;
    ry::Runtime rt;
    ry::GameObject* hero = nullptr;
    game::Player* player = nullptr;
    ry::GameObject* lever = nullptr;
    ry::GameObject* handle = nullptr;
    game::TriggerObject* use = nullptr;
};

// Nothing in this set-up has a sound, so the end of the use has to come from the object's clip. If
// it were tied to sounds alone, the hero would stay frozen for good.
TEST_F(LeverRoom, ALeverWithoutSoundsEndsItsUseAndGivesTheHeroItsInputBack) {
    const float pulled = WalkIntoTheLever();
    ASSERT_GE(pulled, 0.0f) << "the hero never reached the lever";
    EXPECT_FALSE(lever->GetComponent<ry::SphereCollider>()->IsEnabled());  // it fires once
    EXPECT_TRUE(handle->GetComponent<ry::Animation>()->IsPlaying("slide"));
    // frozen while the use lasts (the object's 1 s clip)
    RunFor(rt, 0.8f);
    EXPECT_FALSE(player->useMode);
    // and free again once it is over: the hero walks away
    for (int i = 0; i < 300 && !player->useMode; ++i)
        rt.Step(kFrame);
    ASSERT_TRUE(player->useMode) << "the lever never gave the input back";
    // A wide limit for a 1 s clip: it catches a use that hangs on without fixing the exact length
    // of the hero's own animation.
    EXPECT_LT(ry::Time::TimeSinceLevelLoad() - pulled, 3.0f);
    // useMode alone does not prove that the hero is free, so it also has to cover real ground,
    // away from the lever.
    const ry::Vector3 before = player->Agent()->Position();
    ry::Input::System().SetVirtualKey('s', true);
    RunFor(rt, 2.0f);
    ry::Input::System().SetVirtualKey('s', false);
    EXPECT_GT(ry::Math::Distance(player->Agent()->Position(), before), 0.5f);
}

TEST_F(LeverRoom, ASoundGivesTheInputBackWhenItStops) {
    ry::GameObject* speaker = rt.CreateGameObject("Speaker");
    auto* music = speaker->AddComponent<ry::AudioSource>();
    // The clip is far longer than the use, so silence at 0.75 s means that the sound was stopped
    // and did not simply run out.
    auto clip = Silence(3.0f);
    music->clip = clip.get();
    use->ObjectAnim = nullptr;
    // The sound is expected to play at 0.3 s, after the 0.2, and to be over by 0.75 s, just past
    // 0.2 + 0.5 = 0.7.
    use->Sounds.push_back({ry::Ref<ry::AudioSource>(music), 0.2f, 0.5f});
    const float pulled = WalkIntoTheLever();
    ASSERT_GE(pulled, 0.0f);
    RunFor(rt, 0.3f);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(player->useMode);
    // Measured from the pull, so the frames already run for the checks above are taken off the
    // wait.
    RunFor(rt, pulled + 0.75f - ry::Time::TimeSinceLevelLoad());
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(player->useMode);
}

TEST_F(LeverRoom, SwitchingTheObjectOffAfterUseGivesTheInputBackFirst) {
    ASSERT_GE(WalkIntoTheLever(), 0.0f);
    // No frame runs between this call and the checks, and the 1 s clip has barely begun. Both the
    // switching off and the return of the input must therefore happen inside OnInteractionEnd.
    use->OnInteractionEnd();
    EXPECT_FALSE(lever->ActiveSelf());
    EXPECT_TRUE(player->useMode);
}

// ChangePlayerPos together with root makes the hero a child of the platform for the length of the
// ride. The parent has to be cleared again afterwards, or the hero would go on moving with the
// platform.
TEST_F(LeverRoom, ALiftCarriesTheHeroOnItsRootUntilItsClipEnds) {
    ry::GameObject* platform = rt.CreateGameObject("Platform");
    platform->GetTransform().SetPosition(ry::Vector3(0.0f, 0.0f, 4.0f));
    use->root = ry::Ref<ry::Transform>(&platform->GetTransform());
    use->ChangePlayerPos = true;
    ASSERT_GE(WalkIntoTheLever(), 0.0f);
    // Checked without another step: the hero is already attached in the frame in which its input
    // goes off.
    EXPECT_EQ(hero->GetTransform().Parent(), &platform->GetTransform());  // (placed at the entry point)
    RunFor(rt, 1.3f);  // the 1 s clip is over: off the ride, back on the ground
    EXPECT_EQ(hero->GetTransform().Parent(), nullptr);
    EXPECT_NEAR(player->Agent()->Position().y, 0.0f, 0.1f);
}

TEST_F(LeverRoom, ATeleportMovesTheHeroToItsDestinationAndLetsItGoOn) {
    ry::GameObject* pad = rt.CreateGameObject("Pad");
    // The pad lies south of the origin, on the far side from the lever, so walking to it does not
    // set the lever off. Its box covers z from -3.5 to -2.5 and heights from 0 to 3.
    pad->GetTransform().SetPosition(ry::Vector3(0.0f, 0.0f, -3.0f));
    auto* box = pad->AddComponent<ry::BoxCollider>();
    box->SetSize(ry::Vector3(2.0f, 3.0f, 1.0f));
    box->SetCenter(ry::Vector3(0.0f, 1.5f, 0.0f));
    box->SetIsTrigger(true);
    ry::GameObject* there = rt.CreateGameObject("There");
    // Within the ground, which reaches 30 from the origin each way, so the hero has a floor to
    // arrive on and to walk on afterwards.
    there->GetTransform().SetPosition(ry::Vector3(10.0f, 0.0f, 10.0f));
    auto* teleport = pad->AddComponent<game::Teleport>();
    teleport->Destination = ry::Ref<ry::Transform>(&there->GetTransform());
    teleport->TeleportDelay = 0.3f;
    rt.Step(kFrame);

    ry::Input::System().SetVirtualKey('s', true);
    // Here the black board's Stop flag, not useMode, tells that the hero has been caught. The 600
    // frames again bound the walk.
    for (int i = 0; i < 600 && !player->Agent()->BlackBoard.Stop(); ++i)
        rt.Step(kFrame);
    ry::Input::System().SetVirtualKey('s', false);
    ASSERT_TRUE(player->Agent()->BlackBoard.Stop()) << "the hero never reached the pad";
    // Twice the 0.3 s delay, which leaves time for the move itself and for Stop to be cleared.
    RunFor(rt, 0.6f);
    EXPECT_NEAR(ry::Math::Distance(player->Agent()->Position(), ry::Vector3(10.0f, 0.0f, 10.0f)), 0.0f, 0.1f);
    EXPECT_FALSE(player->Agent()->BlackBoard.Stop());
    const ry::Vector3 arrived = player->Agent()->Position();
    ry::Input::System().SetVirtualKey('w', true);
    RunFor(rt, 1.5f);
    ry::Input::System().SetVirtualKey('w', false);
    EXPECT_GT(ry::Math::Distance(player->Agent()->Position(), arrived), 0.5f);
}

// ---- breakables ----

TEST(BreakableObject, RestartPutsABrokenPropBack) {
    ry::Runtime rt;
    ry::GameObject* crate = rt.CreateGameObject("Crate");
    ry::GameObject* model = rt.CreateGameObject("Model", &crate->GetTransform());
    model->AddComponent<ry::Animation>();
    auto* prop = crate->AddComponent<game::BreakableObject>();
    prop->BreakableModel = ry::Ref<ry::GameObject>(model);
    prop->AnimBreak = ry::AnimationClip::Load("test/slide");  // moves the model 10 along x
    rt.Step(kFrame);
    prop->Break();
    // Halfway through the 1 s clip. The limit of 2 out of 10 only asks that the model has clearly
    // left its place, whatever the curve of the clip.
    RunFor(rt, 0.5f);
    EXPECT_GT(model->GetTransform().LocalPosition().x, 2.0f);
    // No frame follows, so Restart itself must put the model back at its start; stopping the clip
    // alone would leave it where the break had carried it.
    prop->Restart();
    EXPECT_TRUE(prop->IsActive());
    EXPECT_NEAR(model->GetTransform().LocalPosition().x, 0.0f, 1e-4f);
    // Disable and Enable have to switch both objects, since the model's own flag is checked beside
    // its parent's.
    prop->Disable();
    EXPECT_FALSE(crate->ActiveSelf());
    EXPECT_FALSE(model->ActiveSelf());
    prop->Enable();
    EXPECT_TRUE(crate->ActiveSelf());
    EXPECT_TRUE(model->ActiveSelf());
}

// ---- camera triggers ----

TEST(TriggerCamera, TheLastTriggerEnteredSetsTheHerosGameZone) {
    player_test::HeroScene scene;
    scene.MakeBareHero();
    // The tests hand this collider straight to OnTriggerEnter, so no physics contact is needed and
    // the order of entries is exact.
    ry::Collider& hero = *scene.agent->Controller.Get();
    auto make = [&](const char* name, bool once) {
        ry::GameObject* o = scene.rt.CreateGameObject(name);
        o->AddComponent<ry::BoxCollider>()->SetIsTrigger(true);
        auto* t = o->AddComponent<game::TriggerCamera>();
        // Each trigger has a zone object of its own, so comparing the references tells which
        // trigger was the last to set it.
        t->currentGameZone = ry::Ref<ry::GameObject>(scene.rt.CreateGameObject(std::string(name) + "Zone"));
        t->DisableAfterUse = once;
        return t;
    };
    game::TriggerCamera* first = make("First", false);
    game::TriggerCamera* second = make("Second", true);
    scene.Frame();
    EXPECT_EQ(scene.player->currentGameZone.Get(), nullptr);

    // another collider changes nothing
    ry::GameObject* other = scene.rt.CreateGameObject("Crate");
    first->OnTriggerEnter(*other->AddComponent<ry::BoxCollider>());
    EXPECT_EQ(scene.player->currentGameZone.Get(), nullptr);

    first->OnTriggerEnter(hero);
    EXPECT_EQ(scene.player->currentGameZone, first->currentGameZone);
    second->OnTriggerEnter(hero);
    EXPECT_EQ(scene.player->currentGameZone, second->currentGameZone);
    EXPECT_FALSE(second->GetComponent<ry::BoxCollider>()->IsEnabled());  // it fires once
    // Only the trigger with DisableAfterUse loses its collider. The first one keeps its own and
    // can take the zone back below.
    EXPECT_TRUE(first->GetComponent<ry::BoxCollider>()->IsEnabled());
    first->OnTriggerEnter(hero);  // without DisableAfterUse, every entry sets it again
    EXPECT_EQ(scene.player->currentGameZone, first->currentGameZone);
}

// ---- level flow ----

TEST(LoadNextLevel, OnlyTheHeroRecordsTheSceneAndOnlyToNextLevelLoadsIt6sLater) {
    // Prefs outlive the runtime, so the key is removed at the start and at the end to keep other
    // tests from seeing it.
    ry::Prefs::DeleteKey("Menu");
    ry::Runtime rt;
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Empty", error)) << error;
    // The level to load is the same scene as the current one, so its name would not show a reload.
    // This reference does: it turns false once the old root object has been destroyed.
    ry::Ref<ry::GameObject> oldRoot(rt.FindObject("Root"));
    auto* controller = rt.CreateGameObject("GameController")->AddComponent<game::GameController>();
    ry::GameObject* trigger = rt.CreateGameObject("Exit");
    auto* next = trigger->AddComponent<game::LoadNextLevel>();
    next->nextLevel = "Empty";
    ry::GameObject* crate = rt.CreateGameObject("Crate");
    auto* crateBox = crate->AddComponent<ry::BoxCollider>();
    ry::GameObject* hero = rt.CreateGameObject("Hero");
    // The tag is what marks the hero for this trigger; the object has no Player component, unlike
    // what Teleport asks for.
    hero->SetTag("Player");
    auto* heroBox = hero->AddComponent<ry::BoxCollider>();
    rt.Step(kFrame);

    next->OnTriggerEnter(*crateBox);
    EXPECT_EQ(controller->currentLevel, "");
    next->OnTriggerEnter(*heroBox);  // ToNextLevel false: recorded only
    EXPECT_EQ(controller->currentLevel, "Empty");
    EXPECT_EQ(ry::Prefs::GetInt("Menu", 0), 0);
    // Longer than the 6 s delay, so a load wrongly started by the first entry would have happened
    // by now.
    RunFor(rt, 7.0f);
    EXPECT_TRUE(oldRoot);

    next->ToNextLevel = true;
    next->OnTriggerEnter(*heroBox);
    EXPECT_EQ(ry::Prefs::GetInt("Menu", 0), 1);
    // The two waits bracket the delay: the old scene still stands at 5.9 s and is gone by about
    // 6.1 s.
    RunFor(rt, 5.9f);
    EXPECT_TRUE(oldRoot);
    RunFor(rt, 0.2f);
    EXPECT_FALSE(oldRoot);  // the scene was loaded again
    ry::Prefs::DeleteKey("Menu");
}

// One win of a level: the stored number before it, the level played, the stored number after it
// and whether an unlock is logged. With 3 stored, winning level 2 leaves 3, and winning level 3
// stores 4.
struct UnlockCase {
    const char* name;
    int stored;
    int levelPlaying;
    int after;
    bool logged;
};

class CheckNextLvUnlock : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(CheckNextLvUnlock, UnlocksOnlyWhenTheNewestLevelIsWon) {
    const UnlockCase& c = GetParam();
    ry::Runtime rt;
    ry::LogCapture log;
    // The key "1" is the same number as worldPlaying, set just below.
    ry::Prefs::SetInt("1", c.stored);
    ry::Prefs::DeleteKey("CheckQuest2");
    game::GlobalValue::worldPlaying = 1;
    game::GlobalValue::levelPlaying = c.levelPlaying;
    auto* check = rt.CreateGameObject("Check")->AddComponent<game::CheckNextLv>();
    // The result is checked because a call that never ran would also leave the stored number
    // unchanged, and the replay case would pass for nothing.
    EXPECT_TRUE(check->CallByName("Finish"));
    EXPECT_EQ(ry::Prefs::GetInt("1", 1), c.after);
    EXPECT_EQ(log.Contains("Unlock new level"), c.logged);
    EXPECT_FALSE(ry::Prefs::HasKey("CheckQuest2"));  // the quest counters are the zone's
    // The stored key and the static GlobalValue fields outlast the runtime, so both are put back
    // for the tests that follow.
    ry::Prefs::DeleteKey("1");
    game::GlobalValue::levelPlaying = 1;
}

INSTANTIATE_TEST_SUITE_P(LevelFlow, CheckNextLvUnlock,
                         ::testing::Values(UnlockCase{"ReplayOfLevel2", 3, 2, 3, false},
                                           UnlockCase{"NewestLevel3", 3, 3, 4, true}),
                         [](const ::testing::TestParamInfo<UnlockCase>& info) { return std::string(info.param.name); });

TEST(Teleport, OnlyAnObjectWithTheHerosPlayerSetsItOff) {
    player_test::HeroScene scene;
    scene.MakeBareHero();
    ry::GameObject* pad = scene.rt.CreateGameObject("Pad");
    auto* teleport = pad->AddComponent<game::Teleport>();
    teleport->Destination = ry::Ref<ry::Transform>(&scene.rt.CreateGameObject("There")->GetTransform());
    ry::GameObject* stranger = scene.rt.CreateGameObject("Stranger");
    // The stranger has the hero's tag but no Player, so this fails if the check were made by tag
    // alone.
    stranger->SetTag("Player");
    teleport->OnTriggerEnter(*stranger->AddComponent<ry::BoxCollider>());
    EXPECT_FALSE(scene.agent->BlackBoard.TeleportDestination);
    teleport->OnTriggerEnter(*scene.agent->Controller.Get());
    // The black board is given the Teleport component itself, not the transform it leads to.
    EXPECT_EQ(scene.agent->BlackBoard.TeleportDestination.Get(), teleport);
}

// ---- keyboard machines ----

struct MachineCase {
    const char* name;
    int key;
    const char* logText;
    bool turns;   // the controller's rotation is set
    float yaw;    // to this yaw
    int machine;  // 0 lift, 1 sliding door, 2 valve
};

class KeyboardMachine : public ::testing::TestWithParam<MachineCase> {};

TEST_P(KeyboardMachine, ItsKeyPlaysItAndPutsTheOlderControllerOnTheLeverUntilTheClipEnds) {
    const MachineCase& c = GetParam();
    ry::Runtime rt;
    ry::LogCapture log;
    ry::Input::System().ClearVirtual();
    ry::GameObject* hero = rt.CreateGameObject("OldHero");
    // A starting yaw that no case ends on by turning, so being turned to 0 can be told from not
    // being turned.
    hero->GetTransform().SetRotation(ry::Math::Euler(0.0f, 45.0f, 0.0f));
    auto* controller = hero->AddComponent<game::playerController>();
    ry::GameObject* machine = rt.CreateGameObject("Machine");
    machine->GetTransform().SetPosition(ry::Vector3(3.0f, 0.0f, 2.0f));
    auto* anim = machine->AddComponent<ry::Animation>();
    anim->AddClip(ry::AnimationClip::Load("test/plain"));
    ry::Ref<ry::Animation> ref(anim);
    if (c.machine == 0)
        machine->AddComponent<game::TriggerLift>()->liftAnim = ref;
    else if (c.machine == 1)
        machine->AddComponent<game::TriggerTocna>()->tocnaAnim = ref;
    else
        machine->AddComponent<game::TriggerVrata>()->vrataAnim = ref;
    rt.Step(kFrame);
    EXPECT_EQ(controller->status, game::playerController::Player_Status::PS_Idle);

    ry::Input::System().SetVirtualKey(c.key, true);
    // The key is down for exactly one frame. The log line, the clip, the status and the new
    // position must all come from that single press.
    rt.Step(kFrame);
    ry::Input::System().SetVirtualKey(c.key, false);
    EXPECT_TRUE(log.Contains(c.logText));
    EXPECT_TRUE(anim->IsPlaying("plain"));
    EXPECT_EQ(controller->status, game::playerController::Player_Status::PS_UseLever);
    EXPECT_NEAR(ry::Math::Distance(hero->GetTransform().Position(), ry::Vector3(3.0f, 0.0f, 2.0f)), 0.0f, 1e-4f);
    // DeltaAngle compares around the full circle, so a yaw read back as 359.999 still counts as 0.
    EXPECT_NEAR(ry::Math::DeltaAngle(hero->GetTransform().EulerAngles().y, c.turns ? c.yaw : 45.0f), 0.0f, 0.01f);
    RunFor(rt, 0.6f);  // the 0.4 s clip is over
    EXPECT_EQ(controller->status, game::playerController::Player_Status::PS_Idle);
    ry::Input::System().ClearVirtual();
}

// The log texts are Chinese and are matched as written: they say that the lift's rising, the
// moving door's and the valve's animation is played. Changing a message in a machine means
// changing it here.
INSTANTIATE_TEST_SUITE_P(WorldObjects, KeyboardMachine,
                         ::testing::Values(MachineCase{"Lift", '7', "播放电梯上升动画", false, 0.0f, 0},
                                           MachineCase{"SlidingDoor", '9', "播放移动门动画", true, 0.0f, 1},
                                           MachineCase{"Valve", '8', "播放阀门动画", true, 90.0f, 2}),
                         [](const ::testing::TestParamInfo<MachineCase>& info) {
                             // The name becomes part of the test's name, where gtest takes only
                             // letters, digits and underscores, so a new case needs a name without
                             // spaces.
                             return std::string(info.param.name);
                         });

TEST(TriggerBedna, TheHeroPushesTheBoxIntoTheWaterOnce) {
    ry::Runtime rt;
    ry::LogCapture log;
    std::vector<ry::ContentError> errors;
    // The box is built from content text so that its Animation comes with its clip already set;
    // the trigger is given only the Animation and names no clip.
    ry::GameObject* box = ry::ContentLoader::InstantiateText(
        R"({"name": "Box", "components": [{"type": "Animation", "clip": "clip:test/slide"}]})", "box.json", errors);
    ASSERT_NE(box, nullptr);
    auto* anim = box->GetComponent<ry::Animation>();
    ry::GameObject* trigger = rt.CreateGameObject("Push");
    auto* volume = trigger->AddComponent<ry::BoxCollider>();
    volume->SetIsTrigger(true);
    auto* bedna = trigger->AddComponent<game::TriggerBedna>();
    bedna->bedna = ry::Ref<ry::Animation>(anim);
    ry::GameObject* crate = rt.CreateGameObject("Crate");
    ry::GameObject* hero = rt.CreateGameObject("Hero");
    hero->SetTag("Player");
    rt.Step(kFrame);
    // A collider without the hero's tag must neither push the box nor use up the trigger, so the
    // volume has to stay enabled for the hero.
    bedna->OnTriggerEnter(*crate->AddComponent<ry::BoxCollider>());
    EXPECT_FALSE(log.Contains("将箱子推落到水中"));
    EXPECT_TRUE(volume->IsEnabled());
    bedna->OnTriggerEnter(*hero->AddComponent<ry::BoxCollider>());
    EXPECT_TRUE(log.Contains("将箱子推落到水中"));
    EXPECT_FALSE(volume->IsEnabled());
    EXPECT_TRUE(anim->IsPlaying("slide"));
}

// ---- ambient motions ----

TEST(AmbientMotion, MoveRandomDriftsToTheOriginUntilItsFirstIntervalThenStaysInItsBox) {
    ry::Runtime rt;
    // A fixed seed gives the same targets on every run.
    ry::Random::Seed(5);
    ry::GameObject* o = rt.CreateGameObject("Bird");
    o->GetTransform().SetPosition(ry::Vector3(4.0f, 0.0f, 7.0f));
    auto* m = o->AddComponent<game::moveRandom>();
    m->left = 10.0f;
    m->right = 12.0f;
    m->down = 1.0f;
    m->up = 2.0f;
    m->moveSpeed = 1.0f;
    m->invertalTime = 1.0f;
    rt.Step(kFrame);
    RunFor(rt, 0.5f);
    const ry::Vector3 p = o->GetTransform().Position();
    EXPECT_LT(p.x, 4.0f);
    EXPECT_LT(p.z, 7.0f);  // towards the origin, z included
    // Brings the time to about 1.5 s, past the first interval of 1 s, so a target has been drawn
    // from the box by now.
    RunFor(rt, 1.0f);
    const ry::Vector3 target = m->TargetPos();
    EXPECT_GE(target.x, 10.0f);
    EXPECT_LE(target.x, 12.0f);
    EXPECT_GE(target.y, 1.0f);
    EXPECT_LE(target.y, 2.0f);
}

// None of the component's fields are set, so this pins its defaults. The scale passes through zero
// into the negative, which mirrors the object for part of each swing.
TEST(AmbientMotion, DefaultScaleSwingsBetweenMinusOneAndThree) {
    ry::Runtime rt;
    ry::GameObject* o = rt.CreateGameObject("Pulse");
    o->AddComponent<game::ScaleAnimationOnObject>();
    // Both start outside the expected range, so the first frame replaces them.
    float low = 10.0f;
    float high = -10.0f;
    // 150 frames are 2.5 s, which has to be long enough for the swing to reach both ends.
    for (int i = 0; i < 150; ++i) {
        rt.Step(kFrame);
        low = std::min(low, o->GetTransform().LocalScale().x);
        high = std::max(high, o->GetTransform().LocalScale().x);
    }
    EXPECT_NEAR(low, -1.0f, 0.01f);
    EXPECT_NEAR(high, 3.0f, 0.01f);
}

}  // namespace
