// The damaged-store corpus: damage SQLite does not notice by itself (a file cut short, single bits
// flipped inside the coin row) is found and the store set aside, never read as other values; an
// intact store that cannot be used right now (the profile held by another process, no room to
// write) is left exactly as it is while the game plays in memory and says why; a store of the
// first format gets its checksums and keeps every value.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "StoreFile.h"
#include "TempDirectory.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/ProfileLock.h"
#include "engine/ui/StatusNotice.h"
#include "engine/ui/UiSystem.h"

using ry::Prefs;
namespace fs = std::filesystem;

namespace {

size_t SetAsideCount(const std::string& directory) {
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            ++n;
    }
    return n;
}

// A store with the coin balance and a few other keys, closed (everything folded into the file).
void WriteStore(const std::string& directory, int coins, int fillers = 40) {
    Prefs::Open(directory);
    Prefs::SetInt("RYVANE_COINS", coins);
    Prefs::SetInt("Lifes", 5);
    Prefs::SetFloat("RestLifeTimer", 12.5f);
    Prefs::SetString("DateOfExit", "2026-12-25 10:00:00");
    for (int i = 0; i < fillers; ++i)
        Prefs::SetString("filler" + std::to_string(i), std::string(60, 'a' + i % 26));
    Prefs::Close();
}

class PrefsDamage : public ::testing::Test {
protected:
    void SetUp() override { Prefs::Close(); }
    void TearDown() override { Prefs::Close(); }
    test::TempDirectory dir;
};

TEST_F(PrefsDamage, AStoreCutShortIsSetAsideNotReadAsAnEmptyOne) {
    for (size_t cut : {size_t{1}, size_t{4096}}) {
        test::TempDirectory profile;
        WriteStore(profile.Path(), 1234);
        const std::string file = profile.File("prefs.db");
        std::string bytes = test::ReadBytes(file);
        ASSERT_GT(bytes.size(), cut);
        bytes.resize(bytes.size() - cut);
        test::WriteBytes(file, bytes);

        ry::LogCapture log;
        ASSERT_TRUE(Prefs::Open(profile.Path())) << "a fresh store takes its place";
        EXPECT_EQ(1u, SetAsideCount(profile.Path())) << "cut by " << cut;
        EXPECT_TRUE(log.Contains("is cut short")) << "cut by " << cut;
        EXPECT_FALSE(Prefs::HasKey("Lifes"));
        Prefs::Close();
    }
}

// Where the coin row's key sits in the file; its value and checksum follow it in the record.
size_t CoinRowOffset(const std::string& bytes) {
    const std::string key = "RYVANE_COINS";
    const size_t at = bytes.find(key);
    return at == std::string::npos ? 0 : at;
}

TEST_F(PrefsDamage, EverySingleBitFlipInTheCoinRowIsFoundOrHarmless) {
    WriteStore(dir.Path(), 987654, 0);
    const std::string file = dir.File("prefs.db");
    const std::string original = test::ReadBytes(file);
    const size_t row = CoinRowOffset(original);
    ASSERT_GT(row, 0u);
    // The key (12 bytes), the value (up to 4) and the checksum (8), and the record header before.
    const size_t from = row - 4;
    const size_t to = row + 12 + 4 + 8;
    int setAside = 0;
    int unchanged = 0;
    ry::LogCapture log;
    for (size_t byte = from; byte < to; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            test::TempDirectory profile;
            std::string damaged = original;
            damaged[byte] = static_cast<char>(damaged[byte] ^ (1 << bit));
            test::WriteBytes(profile.File("prefs.db"), damaged);
            Prefs::Open(profile.Path());
            if (SetAsideCount(profile.Path()) == 1) {
                ++setAside;
            } else {
                // Not set aside: then the flip must not have changed what the game reads.
                EXPECT_EQ(987654, Prefs::GetInt("RYVANE_COINS", -1)) << "byte " << byte - row << " bit " << bit;
                EXPECT_EQ(5, Prefs::GetInt("Lifes", -1)) << "byte " << byte - row << " bit " << bit;
                ++unchanged;
            }
            Prefs::Close();
        }
    }
    std::printf("single-bit flips in the coin row: %d set aside, %d read unchanged\n", setAside, unchanged);
    EXPECT_GT(setAside, 150) << "set aside " << setAside << ", read unchanged " << unchanged;
}

TEST_F(PrefsDamage, AFirstFormatStoreGetsItsChecksumsAndKeepsItsValues) {
    const std::string file = dir.File("prefs.db");
    test::Query(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID");
    test::Query(file, "INSERT INTO prefs VALUES ('RYVANE_COINS', 250), ('RestLifeTimer', 2.5), ('DateOfExit', 'x')");
    test::Query(file, "PRAGMA application_id = 1381586510");
    test::Query(file, "PRAGMA user_version = 1");
    ry::LogCapture log;
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    EXPECT_EQ(0, log.ErrorCount());
    EXPECT_EQ(250, Prefs::GetInt("RYVANE_COINS"));
    EXPECT_FLOAT_EQ(2.5f, Prefs::GetFloat("RestLifeTimer"));
    EXPECT_EQ("x", Prefs::GetString("DateOfExit"));
    Prefs::Close();
    EXPECT_EQ("2", test::Query(file, "PRAGMA user_version"));
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    EXPECT_EQ(250, Prefs::GetInt("RYVANE_COINS"));
    EXPECT_EQ(0u, SetAsideCount(dir.Path()));
}

TEST_F(PrefsDamage, AProfileHeldByAnotherProcessIsLeftAloneAndSaidSo) {
    WriteStore(dir.Path(), 40);
    const std::string before = test::ReadBytes(dir.File("prefs.db"));
    ry::ProfileLock other;  // another open of the lock file conflicts as another process would
    ASSERT_EQ(ry::ProfileLock::Result::Held, other.Acquire(dir.Path()));
    ry::LogCapture log;
    EXPECT_FALSE(Prefs::Open(dir.Path()));
    EXPECT_TRUE(Prefs::ProfileInUse());
    EXPECT_NE(std::string::npos, Prefs::NotSavedReason().find("another copy of Ryvane")) << Prefs::NotSavedReason();
    EXPECT_TRUE(log.Contains("is in use by another copy of the game"));
    Prefs::SetInt("RYVANE_COINS", 41);
    Prefs::Close();
    EXPECT_EQ(before, test::ReadBytes(dir.File("prefs.db")));
    other.Release();
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    EXPECT_FALSE(Prefs::ProfileInUse());
    EXPECT_EQ("", Prefs::NotSavedReason());
    EXPECT_EQ(40, Prefs::GetInt("RYVANE_COINS"));
}

TEST_F(PrefsDamage, NoRoomToWriteLeavesAnIntactStoreWhereItIs) {
    WriteStore(dir.Path(), 77);
    const std::string before = test::ReadBytes(dir.File("prefs.db"));
    // Files may not grow past 1 KiB: the store's journal and shared-memory files cannot be made.
    struct rlimit old {};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    tight.rlim_cur = 1024;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &tight));
    ry::LogCapture log;
    const bool opened = Prefs::Open(dir.Path());
    Prefs::SetInt("RYVANE_COINS", 78);
    Prefs::Close();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(opened);
    EXPECT_EQ(0u, SetAsideCount(dir.Path())) << "an intact store is not set aside";
    EXPECT_EQ(before, test::ReadBytes(dir.File("prefs.db")));
    EXPECT_TRUE(log.Contains("left untouched"));
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    EXPECT_EQ(77, Prefs::GetInt("RYVANE_COINS"));
}

}  // namespace

namespace {

TEST_F(PrefsDamage, ThePlayerIsToldOnScreenWhileProgressIsNotSaved) {
    ry::ProfileLock other;
    ASSERT_EQ(ry::ProfileLock::Result::Held, other.Acquire(dir.Path()));
    ry::LogCapture log;
    ry::Runtime rt;
    EXPECT_FALSE(Prefs::Open(dir.Path()));
    Prefs::GetInt("RYVANE_COINS");  // the game reads its keys as it starts
    rt.StepFrames(2);
    EXPECT_EQ("Progress is not being saved: another copy of Ryvane is playing on this profile",
              ry::StatusNotice::Text(rt));
    ry::UiSystem::Get().LayoutNow();
    EXPECT_GT(ry::UiSystem::Get().DrawList().quads.size(), 10u) << "the bar and its letters are drawn";

    other.Release();
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    rt.StepFrames(1);
    EXPECT_EQ("", ry::StatusNotice::Text(rt)) << "saving works again: the notice goes";
    ry::UiSystem::Get().LayoutNow();
    EXPECT_EQ(0u, ry::UiSystem::Get().DrawList().quads.size());
}

}  // namespace
