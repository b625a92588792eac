// The hero's prefab: every part the hero needs, level tables for levels 0 to 9, sounds, and the
// first frame applying entry 0 of each table on a fresh profile.
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "game/agent/Agent.h"
#include "game/anim/AnimComponent.h"
#include "game/anim/AnimFSMPlayer.h"
#include "game/anim/AnimSetPlayer.h"
#include "game/player/Player.h"
#include "game/player/PlayerSensorEyes.h"
#include "tests/game/player/PlayerTestScene.h"

using namespace game;

namespace {

// True when each entry is greater than the one before, so {1, 2, 2} fails. An empty table or one
// with a single entry passes, which is why the sizes are checked separately.
template <class T>
bool Rising(const std::vector<T>& table) {
    for (size_t i = 1; i < table.size(); ++i)
        if (!(table[i] > table[i - 1]))
            return false;
    return true;
}

TEST(HeroPrefab, HasEveryPartOfTheHero) {
    player_test::HeroScene scene;
    // The capture starts before the prefab is instantiated, so an error logged while its parts are
    // built fails the test, with the first captured line as the message.
    ry::LogCapture log;
    ry::GameObject* hero = ry::Instantiate(ry::Resources::Load("Prefabs/Player/Hero"));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front().text);
    EXPECT_EQ(hero->Tag(), "Player");
    EXPECT_NE(hero->GetComponent<ry::CharacterController>(), nullptr);
    EXPECT_NE(hero->GetComponent<ry::AudioSource>(), nullptr);
    EXPECT_NE(hero->GetComponent<ry::Animation>(), nullptr);
    EXPECT_NE(hero->GetComponent<PlayerSensorEyes>(), nullptr);
    EXPECT_NE(hero->GetTransform().FindDeep("Sword"), nullptr);
    Player* player = hero->GetComponent<Player>();
    ASSERT_NE(player, nullptr);
    // No frame has run yet, so the hero must register itself as the instance while it is being
    // instantiated.
    EXPECT_EQ(Player::Instance(), player);
    AnimComponent* anim = hero->GetComponent<AnimComponent>();
    ASSERT_NE(anim, nullptr);
    // FSM is held through a base pointer; the cast shows that the hero got the player's own
    // machine, and it also fails when there is none.
    EXPECT_NE(dynamic_cast<AnimFSMPlayer*>(anim->FSM.get()), nullptr);

    Agent* agent = hero->GetComponent<Agent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(player->Agent(), agent);
    const BlackBoard& bb = agent->BlackBoard;
    // Ten entries serve the levels 0 to 9, with the level as the index.
    EXPECT_EQ(bb.HealthLevelValue.size(), 10u);
    EXPECT_EQ(bb.DamageLevelValue.size(), 10u);
    EXPECT_EQ(bb.CriticalLevelValue.size(), 10u);
    EXPECT_TRUE(Rising(bb.HealthLevelValue));
    EXPECT_TRUE(Rising(bb.DamageLevelValue));
    EXPECT_TRUE(Rising(bb.CriticalLevelValue));
    EXPECT_GE(agent->StepSounds.size(), 2u);
    EXPECT_FALSE(agent->AttackMissSounds.empty());
    EXPECT_FALSE(agent->AttackHitSounds.empty());
    EXPECT_FALSE(agent->RollSounds.empty());
    EXPECT_NE(agent->WeaponOff, nullptr);
    EXPECT_NE(agent->WeaponOn, nullptr);
    EXPECT_GT(player->moveSpeed, 0.0f);
}

TEST(HeroPrefab, TheFirstFrameOnAFreshProfileAppliesEntryZeroAndBuildsTheCombos) {
    player_test::HeroScene scene;
    ry::GameObject* hero = ry::Instantiate(ry::Resources::Load("Prefabs/Player/Hero"));
    ASSERT_NE(hero, nullptr);
    scene.Frame();
    Agent* agent = hero->GetComponent<Agent>();
    const BlackBoard& bb = agent->BlackBoard;
    EXPECT_EQ(bb.MaxHealth, bb.HealthLevelValue[0]);
    // Health is a float while the table's value is not, hence the cast. A fresh hero starts with
    // full health.
    EXPECT_EQ(bb.Health, static_cast<float>(bb.HealthLevelValue[0]));
    EXPECT_EQ(agent->Attack, bb.DamageLevelValue[0]);
    // WeaponRange is filled from the critical table, so a change to that table's entries changes
    // the range too.
    EXPECT_EQ(bb.WeaponRange, bb.CriticalLevelValue[0]);
    EXPECT_TRUE(bb.IsPlayer);

    const Player* player = hero->GetComponent<Player>();
    // The fifth step's animation is named after the whole chain of presses, so these names pin
    // both the content and the order of the combos. The list needs a name for each of the
    // kComboCount combos, as it is indexed without a check.
    const char* last[] = {"attackXXXXX", "attackOOOXX", "attackOOXOO", "attackXOOXX", "attackXXOXX", "attackOXOXO"};
    for (int i = 0; i < Player::kComboCount; ++i) {
        const Player::Combo& combo = player->playerComboAttacks[static_cast<size_t>(i)];
        for (const Player::ComboStep& step : combo.ComboSteps)
            EXPECT_NE(step.Data.Get(), nullptr) << "combo " << i;
        // An assertion that ends the test, because the next line reads through this pointer.
        ASSERT_NE(combo.ComboSteps[4].Data.Get(), nullptr);
        EXPECT_EQ(combo.ComboSteps[4].Data->AnimName, last[i]);
    }
}

}  // namespace
