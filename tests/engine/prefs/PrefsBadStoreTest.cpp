// Store files the game cannot use: a damaged or foreign file is moved aside (never overwritten
// or deleted) and play goes on with a fresh store; a file that must not be touched is left as it
// is and play goes on in memory. Every case logs a "PREFS: " error naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "StoreFile.h"
#include "TempDirectory.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

using ry::Prefs;
namespace fs = std::filesystem;

namespace {

// Returns full paths, so callers can read the files or add "-wal" to a name. The journal
// companions are left out, which makes the count equal the number of stores moved aside. The order
// is whatever the directory iterator gives, so a caller that compares several files has to sort.
std::vector<std::string> SetAsideFiles(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            names.push_back(entry.path().string());
    }
    return names;
}

// A real store with enough keys to fill several pages, closed (journal folded into the file).
void WriteRyvaneStore(const std::string& directory) {
    Prefs::Open(directory);
    // 300 values of 80 characters are 24,000 bytes before any keys, well above the 12,288 bytes
    // that the DamagedRyvaneStore case needs to overwrite.
    for (int i = 0; i < 300; ++i)
        Prefs::SetString("key" + std::to_string(i), std::string(80, 'a' + i % 26));
    Prefs::Close();
}

// Picks the branch of checks in the test below, and whether it goes on to reopen the store from
// disk.
enum class Outcome {
    SetAsideFreshStore,  // moved aside, a new store in its place
    UsedAsItIs,          // nothing wrong: it becomes (or stays) the store
    LeftUntouched,       // not ours to change: in memory, file unchanged
};

struct BadFileCase {
    const char* name;
    std::function<void(const std::string& directory)> make;  // writes <directory>/prefs.db
    Outcome outcome;
    // Matched right after the quoted file name and one space, so it must be the start of the
    // reason, not a piece from its middle.
    const char* logged;  // fragment of the error, "" when none is expected
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

// Prefs is one static store shared by the whole program, so it is closed on both sides of each
// test. TearDown runs before `dir` is destroyed, so the store is closed before its directory
// object goes.
class PrefsBadStore : public ::testing::TestWithParam<BadFileCase> {
protected:
    void SetUp() override { Prefs::Close(); }
    void TearDown() override { Prefs::Close(); }
    test::TempDirectory dir;
};

TEST_P(PrefsBadStore, IsSetAsideOrLeftAloneButNeverLost) {
    const BadFileCase& c = GetParam();
    const std::string file = dir.File("prefs.db");
    c.make(dir.Path());
    // Read after the file is made and before Open, which may move it. Both the set-aside and the
    // untouched outcome are compared with these bytes.
    const std::string original = test::ReadBytes(file);

    // Starts after make has run, because some cases open and close a real store there and only the
    // messages of the Open under test should count.
    ry::LogCapture log;
    const bool persistent = Prefs::Open(dir.Path());
    const std::vector<std::string> aside = SetAsideFiles(dir.Path());

    switch (c.outcome) {
        case Outcome::SetAsideFreshStore: {
            ASSERT_TRUE(persistent);
            ASSERT_EQ(1u, aside.size());
            EXPECT_EQ(original, test::ReadBytes(aside[0])) << "the old file is kept byte for byte";
            EXPECT_TRUE(log.Contains("PREFS: the store '" + file + "' " + c.logged));
            EXPECT_TRUE(log.Contains("moved it aside to '" + aside[0] + "' and started a fresh store"));
            EXPECT_EQ(1, log.ErrorCount());
            break;
        }
        case Outcome::UsedAsItIs:
            ASSERT_TRUE(persistent);
            EXPECT_TRUE(aside.empty());
            EXPECT_EQ(0, log.ErrorCount());
            break;
        case Outcome::LeftUntouched:
            EXPECT_FALSE(persistent);
            EXPECT_TRUE(aside.empty());
            EXPECT_TRUE(log.Contains("PREFS: the store '" + file + "' " + c.logged));
            EXPECT_TRUE(log.Contains("playing with an in-memory store"));
            EXPECT_EQ(1, log.ErrorCount());
            break;
    }

    // Play goes on either way, and a fresh store keeps what is written to it.
    Prefs::SetInt("RYVANE_COINS", 75);
    EXPECT_EQ(75, Prefs::GetInt("RYVANE_COINS"));
    Prefs::Close();
    // With the store closed, a coin count that had leaked from memory into the file would show up
    // as a byte difference. There is nothing to reopen in this case.
    if (c.outcome == Outcome::LeftUntouched) {
        EXPECT_EQ(original, test::ReadBytes(file));
        return;
    }
    // Drops the error of the first Open, so the zero expected below speaks for the second one
    // alone.
    log.Clear();
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    EXPECT_EQ(75, Prefs::GetInt("RYVANE_COINS"));
    EXPECT_EQ(0, log.ErrorCount());
    // Reopening must not move anything again: one file aside stays one, and none stays none.
    EXPECT_EQ(aside.size(), SetAsideFiles(dir.Path()).size());
}

const BadFileCase kBadFiles[] = {
    {"Garbage",
     [](const std::string& d) {
         std::string text;
         for (int i = 0; i < 200; ++i)
             text += "coins=100 level=3 this is not a database\n";
         test::WriteBytes(d + "/prefs.db", text);
     },
     Outcome::SetAsideFreshStore, "is not a database"},
    {"ForeignSqliteDatabase",
     [](const std::string& d) {
         // A sound SQLite database that never sets application_id, which therefore keeps its
         // default of 0, the number in the expected error.
         test::Query(d + "/prefs.db", "CREATE TABLE scores (name TEXT, points INTEGER)");
         test::Query(d + "/prefs.db", "INSERT INTO scores VALUES ('someone', 12)");
     },
     Outcome::SetAsideFreshStore, "is not a Ryvane store (application_id 0)"},
    {"ForeignDatabaseWithATableNamedPrefs",
     [](const std::string& d) {
         // A table with a fitting name is not enough to be accepted; the application_id decides.
         test::Query(d + "/prefs.db", "CREATE TABLE prefs (key TEXT PRIMARY KEY, value)");
         test::Query(d + "/prefs.db", "PRAGMA application_id = 7");
     },
     Outcome::SetAsideFreshStore, "is not a Ryvane store (application_id 7)"},
    {"DamagedRyvaneStore",
     [](const std::string& d) {
         WriteRyvaneStore(d);
         std::string bytes = test::ReadBytes(d + "/prefs.db");
         ASSERT_GT(bytes.size(), 3u * 4096u);
         // Overwrites bytes 4096 to 12287 and keeps the first 4096, so the SQLite header with its
         // application_id stays readable. The file is still recognised as a Ryvane store and is
         // reported as damaged rather than foreign. The size check above keeps the writes inside
         // the string.
         for (size_t i = 4096; i < 3 * 4096; ++i)
             bytes[i] = static_cast<char>(0xA5);
         test::WriteBytes(d + "/prefs.db", bytes);
     },
     Outcome::SetAsideFreshStore, "is damaged"},
    {"PageSizeThatIsNoPageSize",  // 1000 is no power of two; the file is not merely cut short
     [](const std::string& d) {
         WriteRyvaneStore(d);
         std::string bytes = test::ReadBytes(d + "/prefs.db");
         // SQLite keeps the page size big-endian at offsets 16 and 17: 0x03E8 is 3 * 256 + 232 =
         // 1000.
         bytes[16] = static_cast<char>(0x03);
         bytes[17] = static_cast<char>(0xE8);
         test::WriteBytes(d + "/prefs.db", bytes);
     },
     Outcome::SetAsideFreshStore, "is not a database (file is not a database)"},
    {"RyvaneStampWithoutFormat",
     [](const std::string& d) {
         test::Query(d + "/prefs.db", "CREATE TABLE other (x)");
         // This id passes the ownership check, but user_version is still at its default of 0, so
         // the format check is the one that refuses the file.
         test::Query(d + "/prefs.db", "PRAGMA application_id = 1381586510");
     },
     Outcome::SetAsideFreshStore, "has an unknown store format (0)"},
    {"UnreadableDirectoryInItsPlace",
     [](const std::string& d) {
         fs::create_directory(d + "/prefs.db");
         test::WriteBytes(d + "/prefs.db/inside", "kept");
     },
     Outcome::SetAsideFreshStore, "cannot be read"},
    {"ZeroLengthFile", [](const std::string& d) { test::WriteBytes(d + "/prefs.db", ""); }, Outcome::UsedAsItIs, ""},
    {"NewerRyvaneStore",
     [](const std::string& d) {
         WriteRyvaneStore(d);
         // Only the format number changes; the contents are those of a sound store. The expected
         // text leaves its bracket open so that the rest of the message may vary.
         test::Query(d + "/prefs.db", "PRAGMA user_version = 3");
     },
     Outcome::LeftUntouched, "was written by a newer version of Ryvane (store format 3"},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Prefs, PrefsBadStore, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// For cases that need several files, repeated opens or another path, and so do not fit the
// one-file table above.
class PrefsStoreDirectory : public ::testing::Test {
protected:
    void SetUp() override { Prefs::Close(); }
    void TearDown() override { Prefs::Close(); }
    test::TempDirectory dir;
};

TEST_F(PrefsStoreDirectory, ItsJournalGoesAsideWithADamagedFile) {
    test::WriteBytes(dir.File("prefs.db"), std::string(8192, 'x'));
    test::WriteBytes(dir.File("prefs.db-wal"), std::string(4096, 'w'));
    ry::LogCapture log;
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    const std::vector<std::string> aside = SetAsideFiles(dir.Path());
    ASSERT_EQ(1u, aside.size());
    // SQLite finds a journal by the database's name plus "-wal", so the pair must keep matching
    // names. Left behind, the old journal would lie beside the fresh store under the name SQLite
    // looks for.
    EXPECT_EQ(std::string(4096, 'w'), test::ReadBytes(aside[0] + "-wal"));
    Prefs::SetInt("Lifes", 5);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    EXPECT_EQ(5, Prefs::GetInt("Lifes")) << "the fresh store did not pick up the old journal";
}

TEST_F(PrefsStoreDirectory, FilesSetAsideInTheSameSecondGetDistinctNames) {
    ry::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        // Releases the fresh store of the round before, so that its file can be overwritten with
        // the next bad one.
        Prefs::Close();
        // Each round has its own letter, so a set-aside file that replaced an earlier one would
        // show up as a missing letter in the comparison below.
        test::WriteBytes(dir.File("prefs.db"), std::string(4096, static_cast<char>('a' + i)));
        ASSERT_TRUE(Prefs::Open(dir.Path()));
    }
    Prefs::Close();
    std::vector<std::string> contents;
    for (const std::string& f : SetAsideFiles(dir.Path()))
        contents.push_back(test::ReadBytes(f));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ((std::vector<std::string>{std::string(4096, 'a'), std::string(4096, 'b'), std::string(4096, 'c')}),
              contents);
}

TEST_F(PrefsStoreDirectory, ThatCannotBeCreatedMeansPlayingInMemory) {
    test::WriteBytes(dir.File("profile"), "a file where the directory should be");
    // A path below a regular file can never be created as a directory, whatever rights the user
    // running the test has.
    const std::string profile = dir.File("profile") + "/ryvane";
    ry::LogCapture log;
    EXPECT_FALSE(Prefs::Open(profile));
    EXPECT_FALSE(Prefs::IsPersistent());
    EXPECT_TRUE(log.Contains("PREFS: cannot create the store directory '" + profile + "'"));
    EXPECT_TRUE(log.Contains("playing with an in-memory store"));
    Prefs::SetInt("Menu", 1);
    EXPECT_EQ(1, Prefs::GetInt("Menu"));
    // Save reports success in memory too, so callers need not treat this mode as a failure.
    EXPECT_TRUE(Prefs::Save());
}

// Here the path itself exists as a file, where the test above fails at its parent. The error is
// the same, and the file must keep its contents.
TEST_F(PrefsStoreDirectory, ThatIsAFileMeansPlayingInMemory) {
    test::WriteBytes(dir.File("profile"), "not a directory");
    ry::LogCapture log;
    EXPECT_FALSE(Prefs::Open(dir.File("profile")));
    EXPECT_TRUE(log.Contains("PREFS: cannot create the store directory '" + dir.File("profile") + "'"));
    EXPECT_EQ("not a directory", test::ReadBytes(dir.File("profile")));
}

}  // namespace
