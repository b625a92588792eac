// The one owner of the saved keys: every key name and default as the saves have them, indexed
// keys from their tables, and an index outside a table neither read from nor written to the store.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/progress/SavedProgress.h"

using game::IntKey;
using game::SavedProgress;

namespace {

// Holds the saved keys to literal names and defaults, because a value stored under one name cannot
// be found under another after a rename. The tests write through SavedProgress and read the same
// value back through ry::Prefs, so a wrong name shows even if SavedProgress agrees with itself.
// The fixture empties the store around each test, since the defaults can be seen only while a key
// is absent.
class SavedProgressTest : public testing::Test {
protected:
    void SetUp() override { ry::Prefs::DeleteAll(); }
    void TearDown() override { ry::Prefs::DeleteAll(); }
};

TEST_F(SavedProgressTest, NamesEveryKeyWithItsDefault) {
    struct Case {
        IntKey key;
        const char* name;
        int defaultValue;
    };
    // Some defaults come from the caller and not from a table: QuestTarget(9, 10000) reads 10000
    // until a value is saved, and Coins(250) reads 250.
    const Case cases[] = {
        {SavedProgress::IsFirsttime, "IsFirsttime", 0},
        {SavedProgress::Menu, "Menu", 0},
        {SavedProgress::WorldReached, "WorldReached", 1},
        {SavedProgress::WorldLevel(1), "1", 1},
        {SavedProgress::WorldLevel(3), "3", 1},
        {SavedProgress::RyvaneDamageLevel, "RyvaneDamageLevel", 0},
        {SavedProgress::RyvaneHeathLevel, "RyvaneHeathLevel", 0},
        {SavedProgress::RyvaneCriticalLevel, "RyvaneCriticalLevel", 0},
        {SavedProgress::CheckUpgradeSkill, "CheckUpgradeSkill", 0},
        {SavedProgress::SkillLevel(1), "RyvaneSkill1Level", 0},
        {SavedProgress::SkillLevel(6), "RyvaneSkill6Level", 0},
        {SavedProgress::CheckQuest(1), "CheckQuest1", 0},
        {SavedProgress::CheckQuest(10), "CheckQuest10", 0},
        {SavedProgress::QuestLevel(4), "Quest4Level", 0},
        {SavedProgress::QuestTarget(9, 10000), "RyvaneQuest9Level", 10000},
        {SavedProgress::Coins(250), "RYVANE_COINS", 250},
        {SavedProgress::Gems(7), "RYVANE_GEMS", 7},
        {SavedProgress::Lifes, "Lifes", 0},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.key.name, c.name);
        // The default has to be read before the write below, which replaces it with 41. The raw
        // read that follows uses -1 as its fallback, so a value saved under another name shows up
        // as -1.
        EXPECT_EQ(SavedProgress::GetInt(c.key), c.defaultValue) << c.name;
        SavedProgress::SetInt(c.key, 41);
        EXPECT_EQ(ry::Prefs::GetInt(c.name, -1), 41) << c.name;
    }
    EXPECT_STREQ(SavedProgress::RestLifeTimer.name, "RestLifeTimer");
    EXPECT_EQ(SavedProgress::GetFloat(SavedProgress::RestLifeTimer), 0.0f);
    EXPECT_STREQ(SavedProgress::DateOfExit.name, "DateOfExit");
    EXPECT_EQ(SavedProgress::GetString(SavedProgress::DateOfExit), "");
}

TEST_F(SavedProgressTest, AnIndexOutsideItsTableTouchesNoKey) {
    // The capture has to exist before the keys in the loop are made, or errors logged while making
    // them would be missed.
    ry::LogCapture log;
    for (IntKey key : {SavedProgress::SkillLevel(0), SavedProgress::SkillLevel(7), SavedProgress::CheckQuest(11),
                       SavedProgress::QuestLevel(-1), SavedProgress::WorldLevel(10)}) {
        SavedProgress::SetInt(key, 5);
        EXPECT_EQ(SavedProgress::GetInt(key), key.defaultValue);
    }
    EXPECT_FALSE(ry::Prefs::HasKey(""));
    // Five bad indexes are written and read back, yet give five errors in all, so an index is
    // reported once and not again at each access.
    EXPECT_EQ(log.ErrorCount(), 5);
    EXPECT_TRUE(log.Contains("SavedProgress: no quest 11 (1..10)"));
}

TEST_F(SavedProgressTest, RemembersDeliveries) {
    EXPECT_FALSE(SavedProgress::Delivered("txn-1"));
    SavedProgress::MarkDelivered("txn-1");
    EXPECT_TRUE(SavedProgress::Delivered("txn-1"));
    // The mark belongs to a single transaction: marking txn-1 must leave txn-2 open, or a later
    // purchase would go uncredited.
    EXPECT_FALSE(SavedProgress::Delivered("txn-2"));
}

}  // namespace
