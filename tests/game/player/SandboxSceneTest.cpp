// The sandbox scene: it loads without a content error, puts the hero at its start marker, and
// gives the hero a spawn zone of fighting enemies of every kind (each with its brain), an arrow
// manager, hazards, a game zone with a breakable crate, and a lever.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/agent/Agent.h"
#include "game/enemies/ArrowManager.h"
#include "game/enemies/DamageObject.h"
#include "game/enemies/EnemyBrain.h"
#include "game/enemies/JehlyHit.h"
#include "game/level/BreakableObject.h"
#include "game/level/SpawnPointPlayer.h"
#include "game/level/SpawnZone.h"
#include "game/level/TriggerObject.h"
#include "game/player/Player.h"
#include "tests/game/player/PlayerTestScene.h"

using namespace game;

namespace {

TEST(SandboxScene, LoadsWithTheHeroAmongFightingEnemiesOfEveryKind) {
    // A plain runtime instead of HeroScene, whose constructor would add a second object called
    // Ground beside the scene's own.
    ry::Runtime rt;
    // Without HeroScene the upgrade keys must be cleared by hand; a level left in the store would
    // change the hero, and one outside the tables would be logged.
    for (const char* key : player_test::kUpgradeKeys)
        ry::Prefs::DeleteKey(key);
    // Set up before loading, so that errors from the load count as well as those from the two
    // frames.
    ry::LogCapture log;
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Sandbox", error)) << error;
    rt.StepFrames(2);
    EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front().text);

    Player* player = Player::Instance();
    ASSERT_NE(player, nullptr);
    const SpawnPointPlayer* start = rt.FindObjectOfType<SpawnPointPlayer>(true);
    ASSERT_NE(start, nullptr);
    // Half a unit leaves room for movement during the frames already stepped.
    EXPECT_LT(ry::Math::Distance(player->GetTransform().Position(), start->GetTransform().Position()), 0.5f);

    const SpawnZone* zone = player->currentSpawnZone.As<SpawnZone>().Get();
    ASSERT_NE(zone, nullptr);
    // Indexing a missing kind creates it with 0, so an absent kind fails the check below as 0
    // against 1.
    std::map<E_EnemyType, int> kinds;
    for (const ry::Ref<Agent>& e : zone->EnemiesAlive) {
        // Asserts instead of expecting, because the next lines dereference the ref.
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->IsAlive());
        EXPECT_FALSE(e->IsPlayer());
        EXPECT_NE(e->GetComponent<EnemyBrain>(), nullptr) << e->GetGameObject().Name();
        ++kinds[e->EnemyType];
    }
    // Only these four kinds are required, at least one of each; extra enemies do not fail the
    // test.
    for (E_EnemyType kind :
         {E_EnemyType::SwordsMan, E_EnemyType::Peasant, E_EnemyType::TwoSwordsMan, E_EnemyType::Bowman})
        EXPECT_GE(kinds[kind], 1) << ry::EnumName(kind);
    EXPECT_NE(ArrowManager::Instance(), nullptr);
    EXPECT_NE(rt.FindObjectOfType<DamageObject>(), nullptr);
    EXPECT_NE(rt.FindObjectOfType<JehlyHit>(), nullptr);

    const ry::GameObject* gameZone = player->currentGameZone.Get();
    ASSERT_NE(gameZone, nullptr);
    // Searched from the hero's current game zone, so a crate elsewhere in the scene would not
    // satisfy this.
    EXPECT_NE(gameZone->GetComponentInChildren<BreakableObject>(), nullptr);
    const TriggerObject* lever = rt.FindObjectOfType<TriggerObject>();
    ASSERT_NE(lever, nullptr);
    EXPECT_NE(lever->GetEntryTransform(), nullptr);
    const ry::GameObject* ground = rt.FindObject("Ground");
    ASSERT_NE(ground, nullptr);
    // The same layer HeroScene gives its own ground, which keeps the two set-ups alike for the
    // hero.
    EXPECT_EQ(ground->Layer(), 10);
}

}  // namespace
