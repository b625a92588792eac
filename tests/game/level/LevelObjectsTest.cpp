// The level objects the animation states read: a spawn zone's designer data and its alive list,
// breaking a prop (its clip, its sounds on their delays, switched off once both are over), a
// trigger object's entry point and clip, a teleport's data; and the coin balance the strikes pay
// into.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/agent/Agent.h"
#include "game/enemies/ArrowManager.h"
#include "game/level/BreakableObject.h"
#include "game/level/SpawnPointEnemy.h"
#include "game/level/SpawnPointPlayer.h"
#include "game/level/SpawnZone.h"
#include "game/level/Teleport.h"
#include "game/level/TriggerBridge.h"
#include "game/level/TriggerObject.h"
#include "game/progress/CoinManager.h"

namespace {

// Builds small levels, from JSON text or straight from components, and drives them with fixed
// steps of a sixtieth of a second. Build turns content errors into test failures, and RunUntil
// steps the Runtime to a given level time. The timed tests note the level time, start the action,
// then look shortly before and shortly after the moment something should change. Each test creates
// its Runtime before any object. The stored preferences and the content root outlive a Runtime, so
// the tests that change them clean up at their end.
constexpr float kFrame = 1.0f / 60.0f;

// Each content error becomes a non-fatal failure, so a test can fail here and still get an object
// back. Callers check the result for null before using it.
ry::GameObject* Build(const std::string& text) {
    std::vector<ry::ContentError> errors;
    ry::GameObject* root = ry::ContentLoader::InstantiateText(text, "level.json", errors);
    for (const ry::ContentError& e : errors)
        ADD_FAILURE() << e.Text();
    return root;
}

// The target is an absolute level time, not a duration, so callers add their offset to a start
// time they noted. The loop stops on the first frame at or past the target, which can be almost
// one frame late. The step limit ends the loop even if level time stands still.
void RunUntil(ry::Runtime& rt, float levelTime) {
    for (int i = 0; i < 100000 && ry::Time::TimeSinceLevelLoad() < levelTime; ++i)
        rt.Step(kFrame);
}

// ---- spawn zone ----

TEST(SpawnZone, ReadsItsRoundsAndSpawnPointsFromContent) {
    ry::Runtime rt;
    // The JSON below never names this object, yet the zone's RootEnemy is compared with it before
    // any frame has run. It therefore has to exist before Build.
    rt.CreateGameObject("Enemy");
    // The "@Zone1/P1" references point at children that come later in the same text, so they must
    // resolve whatever the order. Fields are left out on purpose in places: the first spawn gives
    // no RotateToPlayer and no SpawnPoint, which lets the checks below see their defaults.
    ry::GameObject* level = Build(R"({"objects": [
        {"name": "Zone1", "components": [
            {"type": "SpawnZone", "nextLevel": true, "duration": 2.5, "color": [1, 0, 0, 1],
             "SpawnPoints": ["@Zone1/P1", "@Zone1/P2"],
             "SpawnRounds": [
                {"SpawnDelay": 3, "MinEnemiesFomLastRound": 1,
                 "Spawns": [{"EnemyType": "SwordsMan", "SpawnDelay": 0.5},
                            {"EnemyType": "Bowman", "SpawnPoint": ["@Zone1/P2"], "RotateToPlayer": false,
                             "WhenKilledStopSpawn": true}]},
                {"Spawns": [{"EnemyType": "TwoSwordsMan"}]}]}],
         "children": [
            {"name": "P1", "position": [3, 0, 2], "components": [{"type": "SpawnPointEnemy", "EnemyType": "Peasant"}]},
            {"name": "P2", "components": [{"type": "SpawnPointEnemy", "Difficulty": "Hard"}]}]}]})");
    ASSERT_NE(level, nullptr);
    auto* zone = rt.FindObject("Zone1")->GetComponent<game::SpawnZone>();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->nextLevel);
    EXPECT_FLOAT_EQ(zone->duration, 2.5f);
    EXPECT_EQ(zone->color, ry::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(zone->State, game::SpawnZone::E_State::E_WAITING_FOR_START);
    EXPECT_TRUE(zone->EnemiesAlive.empty());
    EXPECT_FALSE(zone->IsActive());
    EXPECT_EQ(zone->RootEnemy.Get(), rt.FindObject("Enemy"));
    ASSERT_EQ(zone->SpawnPoints.size(), 2u);
    EXPECT_EQ(zone->SpawnPoints[0]->EnemyType, game::E_EnemyType::Peasant);
    EXPECT_EQ(zone->SpawnPoints[1]->Difficulty, game::E_GameDifficulty::Hard);
    ASSERT_EQ(zone->SpawnRounds.size(), 2u);
    const game::SpawnZone::RoundInfo& first = zone->SpawnRounds[0];
    EXPECT_FLOAT_EQ(first.SpawnDelay, 3.0f);
    EXPECT_EQ(first.MinEnemiesFomLastRound, 1);
    ASSERT_EQ(first.Spawns.size(), 2u);
    EXPECT_EQ(first.Spawns[0].EnemyType, game::E_EnemyType::SwordsMan);
    EXPECT_FLOAT_EQ(first.Spawns[0].SpawnDelay, 0.5f);
    EXPECT_TRUE(first.Spawns[0].RotateToPlayer);  // by default
    EXPECT_TRUE(first.Spawns[0].SpawnPoint.empty());
    EXPECT_EQ(first.Spawns[1].EnemyType, game::E_EnemyType::Bowman);
    EXPECT_FALSE(first.Spawns[1].RotateToPlayer);
    EXPECT_TRUE(first.Spawns[1].WhenKilledStopSpawn);
    ASSERT_EQ(first.Spawns[1].SpawnPoint.size(), 1u);
    // The spawn's own point and the zone's second point must be the same component, not two copies
    // of one marker.
    EXPECT_EQ(first.Spawns[1].SpawnPoint[0].Get(), zone->SpawnPoints[1].Get());
    // The markers keep their transform and switch themselves off on their first frame.
    rt.Step(kFrame);
    EXPECT_EQ(zone->SpawnPoints[0]->GetSpawnTransform()->Position(), ry::Vector3(3.0f, 0.0f, 2.0f));
    EXPECT_FALSE(zone->SpawnPoints[0]->IsEnabled());
}

TEST(SpawnZone, ItsAliveListDropsEveryEnemyThatDiedOrWentAtEachPhysicsStep) {
    ry::Runtime rt;
    auto* zone = rt.CreateGameObject("Zone")->AddComponent<game::SpawnZone>();
    std::vector<game::Agent*> enemies;
    for (const char* name : {"A", "B", "C", "D"}) {
        enemies.push_back(rt.CreateGameObject(name)->AddComponent<game::Agent>());
        // The zone gets a ry::Ref while the test keeps raw pointers. After the Destroy below,
        // enemies[2] must not be used again.
        zone->EnemiesAlive.push_back(ry::Ref<game::Agent>(enemies.back()));
    }
    rt.Step(kFrame);
    // Four living enemies survive a frame untouched, so the losses below come from what is done to
    // them and not from the clean-up itself.
    EXPECT_EQ(zone->GetEnemyCount(), 4);
    enemies[1]->BlackBoard.Health = 0.0f;          // killed
    ry::Destroy(&enemies[2]->GetGameObject());     // gone
    enemies[3]->GetGameObject().SetActive(false);  // switched off: not alive either
    // Two frames are run, so the test doesn't demand that the list is cleaned in the very frame of
    // the loss. Of four enemies three are lost, which leaves one.
    rt.Step(kFrame);
    rt.Step(kFrame);
    ASSERT_EQ(zone->GetEnemyCount(), 1);
    EXPECT_EQ(zone->GetEnemy(0), enemies[0]);
    EXPECT_TRUE(zone->IsActive());
    ry::LogCapture log;
    // With one enemy left, index 0 is the only valid one. Index 1 must give null and a log line,
    // so callers have to be ready for null.
    EXPECT_EQ(zone->GetEnemy(1), nullptr);
    EXPECT_TRUE(log.Contains("SpawnZone.GetEnemy(1) out of range"));
}

TEST(SpawnPointPlayer, PutsTheHeroAtItsPlaceOnItsFirstFrame) {
    ry::Runtime rt;
    ry::GameObject* hero = rt.CreateGameObject("Hero");
    ry::GameObject* marker = rt.CreateGameObject("Start");
    marker->GetTransform().SetPosition(ry::Vector3(4.0f, 0.0f, -2.0f));
    // The target is set before the first step because the marker moves the hero in that frame.
    marker->AddComponent<game::SpawnPointPlayer>()->player = ry::Ref<ry::Transform>(&hero->GetTransform());
    rt.Step(kFrame);
    EXPECT_EQ(hero->GetTransform().Position(), ry::Vector3(4.0f, 0.0f, -2.0f));
}

// ---- breakable ----

const char* kCrate = R"({"name": "Crate", "position": [0, 0, 2],
    "components": [{"type": "BreakableObject", "BreakableModel": "@Crate/Model", "AnimBreak": "clip:test/slide",
                    "Sounds": [{"Audio": "@Crate/Crack", "Delay": 0.5, "Life": 1.2, "Parent": "@Crate/Keep"}],
                    "Emitters": [{"Delay": 0.1, "Life": 1, "LinkOnRoot": true}]}],
    "children": [{"name": "Model", "components": [{"type": "Animation"}]},
                 {"name": "Crack", "components": [{"type": "AudioSource", "clip": "sound:knockdown"}]},
                 {"name": "Keep"}]})";

TEST(BreakableObject, BreakPlaysItsClipAndSoundsAndSwitchesOffAfterTheLongerOfThem) {
    ry::Runtime rt;
    ry::GameObject* crate = Build(kCrate);
    ASSERT_NE(crate, nullptr);
    ry::Transform* keep = crate->GetTransform().Find("Keep");
    auto* prop = crate->GetComponent<game::BreakableObject>();
    rt.Step(kFrame);
    EXPECT_TRUE(prop->IsActive());
    // The JSON leaves Breakable out and it reads false, yet Break() below runs in full, so the
    // flag doesn't hold Break back.
    EXPECT_FALSE(prop->Breakable);
    EXPECT_EQ(prop->Position(), ry::Vector3(0.0f, 0.0f, 2.0f));
    // The emitter's 0.1 + 1 = 1.1 s ends before the sound's 1.7 s, so the switch-off time checked
    // below doesn't show whether emitters count towards it.
    ASSERT_EQ(prop->Emitters.size(), 1u);
    EXPECT_TRUE(prop->Emitters[0].LinkOnRoot);

    auto* model = crate->GetTransform().Find("Model")->GetGameObject().GetComponent<ry::Animation>();
    auto* crack = crate->GetTransform().Find("Crack")->GetGameObject().GetComponent<ry::AudioSource>();
    // Read right before Break() with no step in between, so every delay below is measured from the
    // same instant.
    const float start = ry::Time::TimeSinceLevelLoad();
    prop->Break();
    // The prop stops being active as soon as it breaks, although its object stays switched on
    // until the clip and the sound are over.
    EXPECT_FALSE(prop->IsActive());
    EXPECT_TRUE(model->IsPlaying("slide"));
    EXPECT_EQ(crack->GetTransform().Parent(), keep);  // the sound moved under its Parent
    // The sound starts after its delay and stops after its life; the clip lasts 1 s, the sound
    // 0.5 + 1.2 = 1.7 s, so the crate goes off 0.1 s after that.
    RunUntil(rt, start + 0.5f - 1.5f * kFrame);
    // RunUntil can stop almost a frame late. Aiming 1.5 frames early, at 0.475 s, it still ends
    // before 0.492 s, ahead of the sound's start at 0.5 s. A margin of less than one frame could
    // slip past the start.
    EXPECT_FALSE(crack->IsPlaying());
    RunUntil(rt, start + 0.5f + 1.5f * kFrame);
    EXPECT_TRUE(crack->IsPlaying());
    RunUntil(rt, start + 1.8f - 1.5f * kFrame);
    EXPECT_TRUE(crate->ActiveSelf());
    // The margin after the end is 2.5 frames, about 0.042 s, which leaves the switch-off a frame
    // more to happen than the sound checks get.
    RunUntil(rt, start + 1.8f + 2.5f * kFrame);
    EXPECT_FALSE(crate->ActiveSelf());
    // ActiveSelf is the model's own switch, so this shows that the model was switched off itself
    // and not merely hidden by its parent.
    EXPECT_FALSE(model->GetGameObject().ActiveSelf());
}

TEST(BreakableObject, APropWithoutSoundsGoesOffATenthAfterItsClip) {
    ry::Runtime rt;
    ry::GameObject* crate = Build(R"({"name": "Crate",
        "components": [{"type": "BreakableObject", "BreakableModel": "@Crate/Model", "AnimBreak": "clip:test/plain"}],
        "children": [{"name": "Model", "components": [{"type": "Animation"}]}]})");
    ASSERT_NE(crate, nullptr);
    auto* prop = crate->GetComponent<game::BreakableObject>();
    rt.Step(kFrame);
    const float start = ry::Time::TimeSinceLevelLoad();
    prop->Break();
    // The clip's length is read from the clip instead of being written here, so the test stays
    // right when the clip changes. Without sounds the clip alone decides the end.
    const float off = start + ry::AnimationClip::Load("test/plain")->Length() + 0.1f;
    RunUntil(rt, off - 1.5f * kFrame);
    EXPECT_TRUE(crate->ActiveSelf());
    RunUntil(rt, off + 2.5f * kFrame);
    EXPECT_FALSE(crate->ActiveSelf());
}

TEST(BreakableObject, AModelWithoutAnAnimationPlayerIsReportedAndTheBreakStillEnds) {
    ry::Runtime rt;
    // The capture has to start before Build, because the missing Animation is expected in the log
    // before the first frame has run.
    ry::LogCapture log;
    ry::GameObject* crate = Build(R"({"name": "Crate",
        "components": [{"type": "BreakableObject", "BreakableModel": "@Crate/Model", "AnimBreak": "clip:test/plain"}],
        "children": [{"name": "Model"}]})");
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(log.Contains("has no Animation"));
    // Break() is called here without a frame in between, so it must also work on a prop that has
    // not been stepped yet.
    crate->GetComponent<game::BreakableObject>()->Break();
    // One second is only an upper limit. The point is that the crate still goes off when no clip
    // can play, not the exact moment.
    RunUntil(rt, ry::Time::TimeSinceLevelLoad() + 1.0f);
    EXPECT_FALSE(crate->ActiveSelf());
}

// ---- bridge ----

TEST(TriggerBridge, PlaysTheDecksClipAndEachSoundFromItsDelayForItsLife) {
    ry::Runtime rt;
    // Both sounds loop, so neither would end by itself: when one falls silent, its Life has
    // stopped it. Creak's life ends at 0 + 0.5 s, the moment Thud's delay is over, so the two
    // should swap around 0.5 s.
    ry::GameObject* bridge = Build(R"({"name": "Bridge",
        "components": [{"type": "TriggerBridge", "InteractionObject": "@Bridge/Deck", "ObjectAnim": "clip:test/slide",
                        "Sounds": [{"Music": "@Bridge/Creak", "Delay": 0, "Life": 0.5},
                                   {"Music": "@Bridge/Thud", "Delay": 0.5, "Life": 0.5}]}],
        "children": [{"name": "Deck", "components": [{"type": "Animation"}]},
                     {"name": "Creak", "components": [{"type": "AudioSource", "clip": "sound:knockdown", "loop": true}]},
                     {"name": "Thud", "components": [{"type": "AudioSource", "clip": "sound:knockdown", "loop": true}]}]})");
    ASSERT_NE(bridge, nullptr);
    auto* deck = bridge->GetTransform().Find("Deck")->GetGameObject().GetComponent<ry::Animation>();
    auto* creak = bridge->GetTransform().Find("Creak")->GetGameObject().GetComponent<ry::AudioSource>();
    auto* thud = bridge->GetTransform().Find("Thud")->GetGameObject().GetComponent<ry::AudioSource>();
    rt.Step(kFrame);
    const float start = ry::Time::TimeSinceLevelLoad();
    // The entry point is called directly, so no hero or trigger volume is needed.
    bridge->GetComponent<game::TriggerBridge>()->OnInteractionStart();
    EXPECT_TRUE(deck->IsPlaying("slide"));
    EXPECT_TRUE(creak->IsPlaying()) << "a sound without delay starts with the bridge";
    EXPECT_FALSE(thud->IsPlaying());
    RunUntil(rt, start + 0.5f - 1.5f * kFrame);
    EXPECT_TRUE(creak->IsPlaying());
    EXPECT_FALSE(thud->IsPlaying());
    RunUntil(rt, start + 0.5f + 1.5f * kFrame);
    EXPECT_FALSE(creak->IsPlaying()) << "its life is over";
    // Life counts from the sound's own start. Counted from the start of the interaction, Thud's
    // 0.5 s would already be used up here and it would be silent.
    EXPECT_TRUE(thud->IsPlaying());
    // Thud runs from 0.5 s to 0.5 + 0.5 = 1.0 s, so 1.5 frames later it must have stopped.
    RunUntil(rt, start + 1.0f + 1.5f * kFrame);
    EXPECT_FALSE(thud->IsPlaying());
}

// ---- trigger object and teleport ----

TEST(TriggerObject, OffersItsEntryPointAndTheLengthOfItsClip) {
    ry::Runtime rt;
    // Both flags are set to something other than what a plain component has or might have:
    // DisableAfterUse is true by default, as the bare trigger below shows, so reading false proves
    // that the key was used. The sound entry names no audio source and must still load.
    ry::GameObject* lever = Build(R"({"name": "Lever",
        "components": [{"type": "TriggerObject", "entryTransform": "@Lever/Entry", "ObjectAnim": "clip:test/strike",
                        "DisableAfterUse": false, "ChangePlayerPos": true, "root": "@Lever",
                        "Sounds": [{"Delay": 0.2, "Life": 1}]}],
        "children": [{"name": "Entry", "position": [0, 0, -1]}]})");
    ASSERT_NE(lever, nullptr);
    auto* trigger = lever->GetComponent<game::TriggerObject>();
    ASSERT_NE(trigger->GetEntryTransform(), nullptr);
    EXPECT_EQ(trigger->GetEntryTransform()->Position(), ry::Vector3(0.0f, 0.0f, -1.0f));
    // The length is there without stepping a frame, so a caller can ask for it as soon as the
    // object is built.
    EXPECT_FLOAT_EQ(trigger->ObjectAnimLength(), 0.5f);
    EXPECT_FALSE(trigger->DisableAfterUse);
    EXPECT_TRUE(trigger->ChangePlayerPos);
    ASSERT_EQ(trigger->Sounds.size(), 1u);
    EXPECT_FLOAT_EQ(trigger->Sounds[0].Delay, 0.2f);

    // A trigger with nothing set up has a null entry point and a clip length of 0, so code that
    // walks the hero to the entry has to check for null.
    auto* bare = rt.CreateGameObject("Bare")->AddComponent<game::TriggerObject>();
    EXPECT_EQ(bare->GetEntryTransform(), nullptr);
    EXPECT_FLOAT_EQ(bare->ObjectAnimLength(), 0.0f);
    EXPECT_TRUE(bare->DisableAfterUse);
}

TEST(Teleport, ReadsItsDestinationAndTimesWithTheirDefaults) {
    ry::Runtime rt;
    ry::GameObject* level = Build(R"({"objects": [
        {"name": "There", "position": [10, 0, 0]},
        {"name": "Gate", "components": [{"type": "Teleport", "Destination": "@There", "TeleportDelay": 0.5,
                                          "Sound": "sound:roll"}]}]})");
    ASSERT_NE(level, nullptr);
    auto* teleport = rt.FindObject("Gate")->GetComponent<game::Teleport>();
    // An unresolved reference would be null, so the test stops here before the next line
    // dereferences it.
    ASSERT_TRUE(teleport->Destination);
    EXPECT_EQ(teleport->Destination->Position(), ry::Vector3(10.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(teleport->TeleportDelay, 0.5f);
    // The JSON gives neither fade time, so the one second in both is the component's default.
    EXPECT_FLOAT_EQ(teleport->FadeOUtTime, 1.0f);
    EXPECT_FLOAT_EQ(teleport->FadeInTime, 1.0f);
    EXPECT_NE(teleport->Sound, nullptr);
}

// ---- coins and arrows ----

TEST(CoinManager, AddsToTheStoredBalanceEvenBeforeItsFirstFrameAndStoresIt) {
    // Stored before the manager exists, as if left from an earlier session. Only EXPECT checks
    // follow in this test, so a failed one doesn't skip the DeleteKey at the end.
    ry::Prefs::SetInt(game::CoinManager::PPK_COINS, 120);
    {
        ry::Runtime rt;
        auto* coins = rt.CreateGameObject("Coins")->AddComponent<game::CoinManager>();
        // This must have no effect while a balance is stored: 120 + 7 gives 127, where starting
        // from initialCoins would give 507 and starting from nothing 7.
        coins->initialCoins = 500;
        int told = -1;
        // CoinsUpdated belongs to the class and not to this manager, and the listener writes to
        // the local variable told. It has to be disconnected before told goes out of scope, or a
        // later signal would write to a dead variable.
        const ry::SignalId listener =
            game::CoinManager::CoinsUpdated.Connect(nullptr, [&told](int balance) { told = balance; });
        coins->AddCoins(7);  // before its first frame: the stored balance is not lost
        EXPECT_EQ(coins->Coins(), 127);
        EXPECT_EQ(told, 127);
        EXPECT_EQ(ry::Prefs::GetInt(game::CoinManager::PPK_COINS, 0), 127);
        rt.Step(kFrame);
        // The first frame must neither load the balance over the added coins nor add anything
        // again.
        EXPECT_EQ(coins->Coins(), 127);
        game::CoinManager::CoinsUpdated.Disconnect(listener);
    }
    // With the key gone, the second block starts as a player without a stored balance. The first
    // Runtime has already ended with its scope, so its manager can't interfere.
    ry::Prefs::DeleteKey(game::CoinManager::PPK_COINS);
    {
        ry::Runtime rt;
        auto* coins = rt.CreateGameObject("Coins")->AddComponent<game::CoinManager>();
        coins->initialCoins = 500;
        // Unlike AddCoins above, nothing has asked for the balance yet. It is read after a frame
        // that follows the setting of initialCoins.
        rt.Step(kFrame);
        EXPECT_EQ(coins->Coins(), 500);  // a new player starts with initialCoins
    }
    ry::Prefs::DeleteKey(game::CoinManager::PPK_COINS);
}

TEST(CoinManager, ASecondManagerRemovesItselfAndTheFirstStays) {
    ry::Runtime rt;
    auto* first = rt.CreateGameObject("Coins")->AddComponent<game::CoinManager>();
    ry::GameObject* secondObject = rt.CreateGameObject("MoreCoins");
    secondObject->AddComponent<game::CoinManager>();
    rt.Step(kFrame);
    EXPECT_EQ(game::CoinManager::Instance(), first);
    // The second manager's whole object goes, not just the component. It is looked up by name
    // because secondObject no longer points to a live object.
    EXPECT_EQ(rt.FindObject("MoreCoins"), nullptr);
    ry::Destroy(&first->GetGameObject());
    rt.Step(kFrame);
    // Once the first manager is destroyed, Instance() gives null instead of a stale pointer, so
    // callers must check it.
    EXPECT_EQ(game::CoinManager::Instance(), nullptr);
}

TEST(ArrowManager, WithoutItsTemplateSaysSoOnceAndLaunchesNothing) {
    // Content without the arrow template: an empty content folder of the test's own.
    const std::string root = ry::Resources::ContentRoot();
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "ryvane_no_arrow_content";
    std::filesystem::create_directories(empty);
    ry::Resources::SetContentRoot(empty.string());
    // Changing the root is not enough: a template cached by an earlier test could still be found.
    // Both calls come before the Runtime and the manager are created.
    ry::Resources::ClearCache();
    ry::Runtime rt;
    ry::LogCapture log;
    auto* arrows = rt.CreateGameObject("Arrows")->AddComponent<game::ArrowManager>();
    // Instance() is set as soon as the component is added, with no frame needed.
    EXPECT_EQ(game::ArrowManager::Instance(), arrows);
    auto* archer = rt.CreateGameObject("Archer")->AddComponent<game::Agent>();
    // Three attempts must all give null but leave a single message, so an archer that keeps
    // shooting doesn't flood the log.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(arrows->SpawnArrow(*archer, ry::Vector3(0.0f, 1.5f, 0.0f), archer->Forward(), 15.0f, 10.0f), nullptr);
    EXPECT_EQ(log.Count("has no arrow template"), 1);
    // The root and the cache are shared by the whole test program. Without this, later tests would
    // look for their content in the empty folder. The checks above are all EXPECTs, so a failure
    // doesn't skip these lines.
    ry::Resources::SetContentRoot(root);
    ry::Resources::ClearCache();
}

}  // namespace
