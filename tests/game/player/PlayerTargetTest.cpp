// Target choice: the enemy of the current spawn zone that a strike aims at, scored by distance
// and angle within 5 units of the hero.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "game/player/Player.h"
#include "tests/game/player/PlayerTestScene.h"

using namespace game;
using player_test::HeroScene;

namespace {

struct EnemyAt {
    ry::Vector3 position;
    bool invulnerable = false;
    bool knockedDown = false;
};

// One zone layout and the enemy GetBestTarget has to return for it; list order matters because it
// settles ties.
struct TargetCase {
    const char* name;
    std::vector<EnemyAt> enemies;  // in the zone's list order
    bool hasToBeKnockdown;
    int expected;  // index into enemies, -1 for none
};

class PlayerTarget : public testing::TestWithParam<TargetCase> {
protected:
    // Each case gets a fresh fixture, so zones and enemies do not carry over.
    HeroScene scene;
};

// The hero stands at the origin facing +Z.
TEST_P(PlayerTarget, ChoosesTheBestScoringEnemy) {
    const TargetCase& c = GetParam();
    scene.MakeBareHero();
    // The order is fixed: MakeZone hands itself only to a hero that already exists, and AddEnemy
    // lists an enemy only when a zone exists. Swapping the calls would leave nothing to choose
    // from.
    scene.MakeZone();
    std::vector<Agent*> enemies;
    for (size_t i = 0; i < c.enemies.size(); ++i) {
        Agent* e = scene.AddEnemy("Enemy" + std::to_string(i), c.enemies[i].position);
        e->BlackBoard.Invulnerable = c.enemies[i].invulnerable;
        if (c.enemies[i].knockedDown)
            e->BlackBoard.MotionType = E_MotionType::Knockdown;
        // Kept in the same order as the zone's list, so the case's index names the same enemy in
        // both.
        enemies.push_back(e);
    }
    // The sign is tested before the cast, since -1 as a size_t would index far past the end.
    Agent* expected = c.expected < 0 ? nullptr : enemies[static_cast<size_t>(c.expected)];
    EXPECT_EQ(scene.player->GetBestTarget(c.hasToBeKnockdown), expected);
}

// The scores noted below fit 0.2 * (1 - distance / 5) plus a facing share of 0.2 straight ahead
// and 0 directly behind. A tenth of a unit ahead gives 0.196 + 0.2 = 0.396; 2.5 behind gives 0.1 +
// 0, and 2.6 behind only 0.096.
INSTANTIATE_TEST_SUITE_P(
    Scores, PlayerTarget,
    testing::Values(
        TargetCase{"AheadAtFiveIsInReach", {{{0.0f, 0.0f, 5.0f}}}, false, 0},
        TargetCase{"AheadAtFivePointZeroOneIsNot", {{{0.0f, 0.0f, 5.01f}}}, false, -1},
        TargetCase{"BehindAtTwoAndAHalfStillScores", {{{0.0f, 0.0f, -2.5f}}}, false, 0},
        TargetCase{"AtTheHerosOwnPosition", {{{0.0f, 0.0f, 0.0f}}}, false, 0},
        TargetCase{"InvulnerableIsNeverChosen", {{{0.0f, 0.0f, 2.0f}, true}}, false, -1},
        // 0.4 at the hero's position against 0.396 a tenth of a unit ahead.
        TargetCase{"OwnPositionBeatsJustAhead", {{{0.0f, 0.0f, 0.1f}}, {{0.0f, 0.0f, 0.0f}}}, false, 1},
        // 0.2 straight ahead at the edge of reach against 0.1 behind.
        TargetCase{"AheadAtTheEdgeBeatsBehind", {{{0.0f, 0.0f, -2.5f}}, {{0.0f, 0.0f, 5.0f}}}, false, 1},
        TargetCase{"CloserBehindBeatsFurtherBehind", {{{0.0f, 0.0f, -2.6f}}, {{0.0f, 0.0f, -2.5f}}}, false, 1},
        TargetCase{"AheadBeatsTheSameDistanceToTheSide", {{{3.0f, 0.0f, 0.0f}}, {{0.0f, 0.0f, 3.0f}}}, false, 1},
        TargetCase{"EqualScoresGoToTheEarlierInTheList", {{{0.0f, 0.0f, 3.0f}}, {{0.0f, 0.0f, 3.0f}}}, false, 0},
        TargetCase{
            "AnInvulnerableNeighbourLeavesTheOther", {{{0.0f, 0.0f, 1.0f}, true}, {{0.0f, 0.0f, 4.0f}}}, false, 1},
        TargetCase{"AKnockdownIsNeededAndNoneIsDown", {{{0.0f, 0.0f, 2.0f}}}, true, -1},
        TargetCase{
            "AKnockdownIsNeededAndOneIsDown", {{{0.0f, 0.0f, 1.0f}}, {{0.0f, 0.0f, 4.0f}, false, true}}, true, 1}),
    [](const testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

// The enemy stands well within reach, but without MakeZone it is in no list and the hero has no
// zone to search.
TEST(PlayerTargetZone, NoSpawnZoneMeansNoTarget) {
    HeroScene scene;
    scene.MakeBareHero();
    scene.AddEnemy("Enemy", ry::Vector3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(scene.player->GetBestTarget(false), nullptr);
}

// The list ends up as an empty ref, the destroyed enemy, then the live one. At 1 unit the
// destroyed enemy would outscore the one at 4, so a wrong pick would show.
TEST(PlayerTargetZone, AnEnemyDestroyedSinceTheZoneLastLookedIsPassedOver) {
    HeroScene scene;
    scene.MakeBareHero();
    scene.MakeZone();
    Agent* gone = scene.AddEnemy("Gone", ry::Vector3(0.0f, 0.0f, 1.0f));
    Agent* other = scene.AddEnemy("Other", ry::Vector3(0.0f, 0.0f, 4.0f));
    scene.rt.Destroy(&gone->GetGameObject());
    scene.Frame();  // destruction happens at the end of the frame; the zone has not pruned yet
    scene.zone->EnemiesAlive.insert(scene.zone->EnemiesAlive.begin(), ry::Ref<Agent>());
    EXPECT_EQ(scene.player->GetBestTarget(false), other);
}

// Near is about 1.58 units away and 18 degrees off the facing, Far is straight ahead at 4.5. The
// distance shares, about 0.137 against 0.02, outweigh that small angle.
TEST(PlayerTargetZone, AnAttackOrderCarriesTheChosenTarget) {
    HeroScene scene;
    scene.MakeBareHero();
    scene.MakeZone();
    scene.AddEnemy("Far", ry::Vector3(0.0f, 0.0f, 4.5f));
    Agent* near = scene.AddEnemy("Near", ry::Vector3(0.5f, 0.0f, 1.5f));
    // Lets the hero's first-frame setup pass before the button goes down.
    scene.Frame();
    scene.Hold('j');
    scene.Frame();
    EXPECT_EQ(scene.agent->BlackBoard.DesiredTarget.Get(), near);
    EXPECT_EQ(scene.agent->BlackBoard.DesiredAttackType, E_AttackType::X);
}

}  // namespace
