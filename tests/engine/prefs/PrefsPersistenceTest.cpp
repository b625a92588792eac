// The store on disk: what is written comes back after Close and Open, exactly and with its kind.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <limits>

#include "StoreFile.h"
#include "TempDirectory.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

using ry::Prefs;

namespace {

class PrefsPersistence : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Close();
        ASSERT_FALSE(dir.Path().empty());
    }
    void TearDown() override { Prefs::Close(); }
    // Close empties the store in memory, so whatever is read after this call has come from the
    // file. A failed ASSERT here leaves only this helper; the calling test goes on and fails at
    // its own checks.
    void Reopen() {
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(dir.Path()));
    }
    test::TempDirectory dir;
};

TEST_F(PrefsPersistence, ValuesOfEveryKindComeBackExactly) {
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    // The length is given because construction from a plain literal would stop at the NUL: 6
    // characters, the NUL and 5 more make 12.
    const std::string withNul("before\0after", 12);
    Prefs::SetInt("RYVANE_COINS", 1250);
    Prefs::SetInt("min", INT_MIN);
    Prefs::SetInt("max", INT_MAX);
    Prefs::SetFloat("RestLifeTimer", 0.1f);
    // The smallest positive float, which would turn into zero if the value passed through a
    // rounded or shortened form on its way to the file.
    Prefs::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    Prefs::SetFloat("inf", std::numeric_limits<float>::infinity());
    Prefs::SetFloat("whole", 3.0f);
    Prefs::SetString("DateOfExit", "2024-05-01 18:30:00");
    Prefs::SetString("unicode", "Ryvane \xE2\x80\x94 \xE5\x89\x91");
    Prefs::SetString("nul", withNul);
    Prefs::SetString("empty", "");
    // Capture starts before the store is closed and opened again, so errors from both writing and
    // reading back are counted.
    ry::LogCapture log;
    Reopen();
    EXPECT_EQ(0, log.ErrorCount()) << "the ends of the integer range are no damage";

    EXPECT_EQ(1250, Prefs::GetInt("RYVANE_COINS"));
    EXPECT_EQ(INT_MIN, Prefs::GetInt("min"));
    EXPECT_EQ(INT_MAX, Prefs::GetInt("max"));
    // Compared with EXPECT_EQ and not with a tolerance: 0.1f has no exact decimal form, yet the
    // very same float has to come back.
    EXPECT_EQ(0.1f, Prefs::GetFloat("RestLifeTimer"));
    EXPECT_EQ(std::numeric_limits<float>::denorm_min(), Prefs::GetFloat("tiny"));
    EXPECT_EQ(std::numeric_limits<float>::infinity(), Prefs::GetFloat("inf"));
    EXPECT_EQ("2024-05-01 18:30:00", Prefs::GetString("DateOfExit"));
    EXPECT_EQ("Ryvane \xE2\x80\x94 \xE5\x89\x91", Prefs::GetString("unicode"));
    EXPECT_EQ(withNul, Prefs::GetString("nul"));
    EXPECT_TRUE(Prefs::HasKey("empty"));
    // A default other than "" is passed on purpose. It would be returned if the empty string had
    // been lost or taken for an absent key.
    EXPECT_EQ("", Prefs::GetString("empty", "default"));
    // Kinds survive too: a float that happens to be whole is still a float, a number no string.
    EXPECT_EQ(3.0f, Prefs::GetFloat("whole"));
    // GetFloat would give 3.0 for a stored integer as well, so the kind is checked in the file
    // itself, where the row must be a real.
    EXPECT_EQ("real:3.0", test::CommittedRows(Prefs::StorePath())["whole"]);
    EXPECT_EQ("none", Prefs::GetString("RYVANE_COINS", "none"));
}

TEST_F(PrefsPersistence, DeletionsPersist) {
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::SetInt("c", 3);
    // Puts all three rows in the file first, so the deletion of b has to remove a committed row
    // and not just drop a pending change.
    ASSERT_TRUE(Prefs::Save());
    Prefs::DeleteKey("b");
    Reopen();
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_TRUE(Prefs::HasKey("c"));

    // DeleteAll followed by a write in the same commit: only the write remains.
    Prefs::DeleteAll();
    // Written after DeleteAll and before any commit. If the two were applied in the wrong order, d
    // would be wiped along with a and c.
    Prefs::SetInt("d", 4);
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    EXPECT_EQ(4, Prefs::GetInt("d"));
    // Checks the file as well as the getters: the rows of a and c must be gone from it, not merely
    // hidden from reads.
    EXPECT_EQ((std::map<std::string, std::string>{{"d", "integer:4"}}), test::CommittedRows(Prefs::StorePath()));
}

TEST_F(PrefsPersistence, DeletingAndRewritingAKeyBeforeACommitKeepsTheLastWrite) {
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    Prefs::SetInt("Lifes", 5);
    ASSERT_TRUE(Prefs::Save());
    // Two opposite orders in one commit. Lifes has a committed row, is deleted and then set, so 2
    // must remain; gone has no row, is set and then deleted, so nothing may remain.
    Prefs::DeleteKey("Lifes");
    Prefs::SetInt("Lifes", 2);
    Prefs::SetInt("gone", 1);
    Prefs::DeleteKey("gone");
    Reopen();
    EXPECT_EQ(2, Prefs::GetInt("Lifes"));
    EXPECT_FALSE(Prefs::HasKey("gone"));
}

TEST_F(PrefsPersistence, OpenCreatesTheProfileDirectoryAndARyvaneStore) {
    ry::LogCapture log;
    // Neither profiles nor second exists yet, so Open has to create both levels.
    const std::string profile = dir.Path() + "/profiles/second";
    ASSERT_TRUE(Prefs::Open(profile));
    EXPECT_TRUE(Prefs::IsPersistent());
    EXPECT_EQ(profile + "/prefs.db", Prefs::StorePath());
    EXPECT_TRUE(std::filesystem::is_regular_file(profile + "/prefs.db"));
    EXPECT_TRUE(log.Contains("PREFS: opened '" + profile + "/prefs.db' (0 keys)"));
    EXPECT_EQ(0, log.ErrorCount());
    // Closed first so that the queries see what is kept in the file. The two ids sit in the
    // database header, and WAL mode is a lasting property of the file, so a fresh connection
    // reports all three.
    Prefs::Close();
    EXPECT_EQ("1381586510", test::Query(profile + "/prefs.db", "PRAGMA application_id"));
    EXPECT_EQ("2", test::Query(profile + "/prefs.db", "PRAGMA user_version"));
    EXPECT_EQ("wal", test::Query(profile + "/prefs.db", "PRAGMA journal_mode"));
}

TEST_F(PrefsPersistence, CloseLeavesAnEmptyInMemoryStore) {
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    Prefs::SetInt("RYVANE_GEMS", 30);
    // There was no Save before this, so the 30 read after reopening shows that Close commits
    // pending changes by itself.
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsPersistent());
    EXPECT_FALSE(Prefs::HasKey("RYVANE_GEMS"));
    Prefs::SetInt("scratch", 1);  // in memory only: never reaches the closed profile
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    EXPECT_EQ(30, Prefs::GetInt("RYVANE_GEMS"));
    EXPECT_FALSE(Prefs::HasKey("scratch"));
}

TEST_F(PrefsPersistence, EachProfileHasItsOwnValues) {
    const std::string first = dir.Path() + "/first";
    const std::string second = dir.Path() + "/second";
    ASSERT_TRUE(Prefs::Open(first));
    Prefs::SetInt("WorldReached", 3);
    ASSERT_TRUE(Prefs::Open(second));  // closes the first, saving it
    EXPECT_FALSE(Prefs::HasKey("WorldReached"));
    Prefs::SetInt("WorldReached", 1);
    // The same key was set to 1 in the second profile, so reading 3 here shows that neither switch
    // carried a value across.
    ASSERT_TRUE(Prefs::Open(first));
    EXPECT_EQ(3, Prefs::GetInt("WorldReached"));
}

TEST_F(PrefsPersistence, SaveLeavesEverythingInTheStoreFile) {
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    Prefs::SetInt("Lifes", 4);
    Prefs::SetString("DateOfExit", "now");
    ASSERT_TRUE(Prefs::Save());
    // After Save the journal holds nothing the store file lacks: a copy of the file alone, as a
    // power cut would leave it, has every value.
    const std::string copy = dir.File("copy.db");
    // The store is still open, so the final commit and clean-up done by Close cannot have helped.
    // Only the main file is copied, without its -wal companion, so a Save that left its rows in
    // the journal would give an incomplete copy.
    test::WriteBytes(copy, test::ReadBytes(Prefs::StorePath()));
    EXPECT_EQ((std::map<std::string, std::string>{{"DateOfExit", "text:now"}, {"Lifes", "integer:4"}}),
              test::CommittedRows(copy));
}

}  // namespace
