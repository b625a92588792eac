// Upgrade levels bought in the menu, applied from the preferences store on the hero's first frame.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/player/Player.h"
#include "tests/game/player/PlayerTestScene.h"

using namespace game;
using player_test::HeroScene;

namespace {

// The first four numbers go into the preferences store; the rest is what the hero must show after
// one frame.
struct UpgradeCase {
    const char* name;
    int health, damage, critical, skill;  // stored values; -100 leaves the key absent
    int maxHealth, attack;
    float weaponRange;
    int levels[3];  // health, damage, critical level used
    bool error;
};

// Must differ from each level a case really stores; -3, for instance, is a stored value and not an
// absent key.
constexpr int kAbsent = -100;

class PlayerUpgrades : public testing::TestWithParam<UpgradeCase> {};

// The bare hero's tables: health {100, 120, 140}, damage {30, 35, 40}, reach {2.0, 2.5, 3.0}.
TEST_P(PlayerUpgrades, TheStoredLevelsPickTheirTableEntries) {
    const UpgradeCase& c = GetParam();
    HeroScene scene;
    const char* keys[] = {"RyvaneHeathLevel", "RyvaneDamageLevel", "RyvaneCriticalLevel", "CheckUpgradeSkill"};
    const int values[] = {c.health, c.damage, c.critical, c.skill};
    // Runs after HeroScene is built, because its constructor deletes these same keys, and before
    // the frame that applies them. The two arrays are matched by index.
    for (int i = 0; i < 4; ++i)
        if (values[i] != kAbsent)
            ry::Prefs::SetInt(keys[i], values[i]);
    scene.MakeBareHero();
    BlackBoard& bb = scene.agent->BlackBoard;
    // Nonzero values, so that the zeros expected after the first frame prove a reset.
    bb.Rage = 3.0f;
    bb.Fear = 2.0f;
    bb.Dodge = 1.0f;
    // Capturing starts after the hero is built, so the log holds only what the frame itself
    // reports.
    ry::LogCapture log;
    scene.Frame();
    EXPECT_EQ(bb.MaxHealth, c.maxHealth);
    EXPECT_FLOAT_EQ(bb.Health, static_cast<float>(c.maxHealth));
    EXPECT_EQ(scene.agent->Attack, c.attack);
    EXPECT_FLOAT_EQ(bb.WeaponRange, c.weaponRange);
    // These are the levels after limiting to the table, not the stored ones: a stored 7 reads back
    // as 2, and -3 as 0.
    EXPECT_EQ(bb.countHealthLevel, c.levels[0]);
    EXPECT_EQ(bb.countDamageLevel, c.levels[1]);
    EXPECT_EQ(bb.countCriticalLevel, c.levels[2]);
    // Compared with the flag, so cases with valid levels also check that the message stays away.
    EXPECT_EQ(log.Contains("is outside the hero's table"), c.error);
    EXPECT_TRUE(bb.IsPlayer);
    EXPECT_EQ(bb.Rage, 0.0f);
    EXPECT_EQ(bb.Fear, 0.0f);
    EXPECT_EQ(bb.Dodge, 0.0f);
}

// Attack is the damage entry plus the stored skill number: level 1 and skill 3 give 35 + 3 = 38,
// and skill 5 with no damage level gives 30 + 5 = 35.
INSTANTIATE_TEST_SUITE_P(
    Levels, PlayerUpgrades,
    testing::Values(
        UpgradeCase{"AbsentKeysGiveEntryZero", kAbsent, kAbsent, kAbsent, kAbsent, 100, 30, 2.0f, {0, 0, 0}, false},
        UpgradeCase{"BoughtLevelsAndSkills", 2, 1, 2, 3, 140, 38, 3.0f, {2, 1, 2}, false},
        UpgradeCase{"SkillsAloneRaiseTheAttack", kAbsent, kAbsent, kAbsent, 5, 100, 35, 2.0f, {0, 0, 0}, false},
        UpgradeCase{"ALevelPastTheTableUsesItsLastEntry", 7, 0, 0, 0, 140, 30, 2.0f, {2, 0, 0}, true},
        UpgradeCase{"ANegativeLevelUsesEntryZero", 0, -3, 0, 0, 100, 30, 2.0f, {0, 0, 0}, true}),
    [](const testing::TestParamInfo<UpgradeCase>& info) { return std::string(info.param.name); });

// The tables are emptied after MakeBareHero fills them and before the frame that reads them. The
// values 90, 12 and 1.5 match no table entry, so a leftover lookup would be noticed.
TEST(PlayerUpgradeTables, MissingTablesKeepTheBlackboardsValuesAndSaySo) {
    HeroScene scene;
    scene.MakeBareHero();
    BlackBoard& bb = scene.agent->BlackBoard;
    bb.HealthLevelValue.clear();
    bb.DamageLevelValue.clear();
    bb.CriticalLevelValue.clear();
    bb.MaxHealth = 90;
    scene.agent->Attack = 12;
    bb.WeaponRange = 1.5f;
    ry::LogCapture log;
    scene.Frame();
    EXPECT_EQ(bb.MaxHealth, 90);
    EXPECT_EQ(scene.agent->Attack, 12);
    EXPECT_FLOAT_EQ(bb.WeaponRange, 1.5f);
    EXPECT_TRUE(log.Contains("no HealthLevelValue table"));
    EXPECT_TRUE(log.Contains("no DamageLevelValue table"));
    EXPECT_TRUE(log.Contains("no CriticalLevelValue table"));
}

}  // namespace
