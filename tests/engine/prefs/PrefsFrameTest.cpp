// Frame transactions: what the game changes during one frame reaches the store file in one
// commit at the end of that frame, or at Save, pause and shutdown; reads see changes at once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>

#include "StoreFile.h"
#include "TempDirectory.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/StatusNotice.h"

using ry::Prefs;
using Rows = std::map<std::string, std::string>;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Buys a damage upgrade on one frame: the coins are taken in the update and the level raised in
// the after-update, which also records what the store file and the store show at that moment.
class UpgradeShop : public ry::Component {
public:
    // Frames count from 1 here, so the second Step after the runtime is created is the one that
    // buys.
    int64_t buyOnFrame = 2;
    std::string storePath;
    // Stays empty until the purchase frame has run, so a shop that never bought cannot pass for
    // one that saw the old rows.
    Rows committedMidFrame;
    int coinsReadMidFrame = -1;

    void OnUpdate() override {
        if (ry::Time::FrameCount() == buyOnFrame)
            Prefs::SetInt("RYVANE_COINS", Prefs::GetInt("RYVANE_COINS") - 100);
    }
    void OnAfterUpdate() override {
        if (ry::Time::FrameCount() != buyOnFrame)
            return;
        // The level is raised before the two captures below, so both changes of the purchase are
        // already made when the file is looked at. Anything written through early would show up in
        // committedMidFrame.
        Prefs::SetInt("RyvaneDamageLevel", Prefs::GetInt("RyvaneDamageLevel") + 1);
        committedMidFrame = test::CommittedRows(storePath);
        coinsReadMidFrame = Prefs::GetInt("RYVANE_COINS");
    }
};

// Stores the lives when switched off, as the lives manager does when the game shuts down.
class LivesKeeper : public ry::Component {
public:
    // Nothing calls this directly: it runs as the runtime is torn down, after the last frame has
    // ended, so no later frame end can commit these two values.
    void OnDisable() override {
        Prefs::SetInt("Lifes", 3);
        Prefs::SetFloat("RestLifeTimer", 12.5f);
    }
};

class PrefsFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // Prefs is one store shared by the whole process, so whatever an earlier test left open is
        // closed first.
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(dir.Path()));
        // Taken after Open, since the store path is empty while nothing is open. Tests use it to
        // read the file without going through Prefs.
        path = Prefs::StorePath();
    }
    void TearDown() override { Prefs::Close(); }
    test::TempDirectory dir;
    std::string path;
};

TEST_F(PrefsFrame, ChangesOfOneFrameCommitTogetherAtItsEnd) {
    Prefs::SetInt("RYVANE_COINS", 500);
    Prefs::SetInt("RyvaneDamageLevel", 4);
    // Commits the starting values, so the file holds 500 and 4 before any frame runs and the
    // mid-frame capture has known rows to show.
    ASSERT_TRUE(Prefs::Save());

    ry::Runtime rt;
    auto* shop = rt.CreateGameObject("Shop")->AddComponent<UpgradeShop>();
    shop->storePath = path;
    rt.Step(kFrame);
    rt.Step(kFrame);  // frame 2: the purchase

    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between macro arguments.
    EXPECT_EQ((Rows{{"RYVANE_COINS", "integer:500"}, {"RyvaneDamageLevel", "integer:4"}}), shop->committedMidFrame)
        << "nothing of a frame reaches the file before the frame ends";
    EXPECT_EQ(400, shop->coinsReadMidFrame) << "reads see this frame's changes";
    // 500 - 100 = 400 coins and 4 + 1 = 5 levels. The two writes came from different phases of the
    // same frame, yet both are in the file once Step returns.
    EXPECT_EQ((Rows{{"RYVANE_COINS", "integer:400"}, {"RyvaneDamageLevel", "integer:5"}}), test::CommittedRows(path));
}

TEST_F(PrefsFrame, WithoutARuntimeChangesWaitForSave) {
    Prefs::SetInt("Menu", 1);
    Prefs::SetString("DateOfExit", "today");
    // The store is open and two keys have changed, but with no runtime there is no end of frame to
    // commit them.
    EXPECT_EQ(Rows{}, test::CommittedRows(path));
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ((Rows{{"DateOfExit", "text:today"}, {"Menu", "integer:1"}}), test::CommittedRows(path));
}

TEST_F(PrefsFrame, PauseAndResumeCommitPendingChanges) {
    ry::Runtime rt;
    rt.Step(kFrame);
    Prefs::SetInt("Lifes", 2);
    // No Step comes between the write and the check, so only the pause itself can have put the
    // value in the file. The same holds for the resume below.
    rt.SetPaused(true);
    EXPECT_EQ((Rows{{"Lifes", "integer:2"}}), test::CommittedRows(path));
    Prefs::SetInt("Lifes", 1);
    rt.SetPaused(false);
    EXPECT_EQ((Rows{{"Lifes", "integer:1"}}), test::CommittedRows(path));
}

TEST_F(PrefsFrame, ShutdownCommitsWhatObjectsWriteOnTheirWayOut) {
    {
        // The inner scope destroys the runtime before the file is checked. Prefs stays open until
        // TearDown, so the rows seen below were committed by the shutdown and not by Close.
        ry::Runtime rt;
        rt.CreateGameObject("Lives")->AddComponent<LivesKeeper>();
        rt.StepFrames(3);
    }
    EXPECT_EQ((Rows{{"Lifes", "integer:3"}, {"RestLifeTimer", "real:12.5"}}), test::CommittedRows(path));
}

TEST_F(PrefsFrame, WorksAcrossRuntimesOneAfterAnother) {
    for (int run = 1; run <= 3; ++run) {
        ry::Runtime rt;
        // Each run adds one to what the previous run left: an absent key reads as 0, so the first
        // run writes 1, then 2 and 3. The commit at the end of a frame must therefore work again
        // for each new runtime after the last one is gone.
        Prefs::SetInt("runs", Prefs::GetInt("runs") + 1);
        rt.Step(kFrame);
        EXPECT_EQ((Rows{{"runs", "integer:" + std::to_string(run)}}), test::CommittedRows(path));
    }
}

TEST_F(PrefsFrame, AFailedCommitKeepsTheChangesAndRetriesThemWhole) {
    ry::Runtime rt;
    // Another program holds the store's write lock.
    sqlite3* blocker = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &blocker));
    // BEGIN IMMEDIATE takes the write lock at once without changing anything. The store is in WAL
    // mode, where a writer does not block readers, so the committed rows can still be read while
    // every commit from the game fails.
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));

    ry::LogCapture log;
    Prefs::SetInt("RYVANE_COINS", 10);
    Prefs::SetInt("RyvaneDamageLevel", 5);
    rt.Step(kFrame);
    // Written after the first failed commit, so it joins the two keys still waiting. The message
    // checked below names 2 keys because this one did not exist yet when it was logged.
    Prefs::SetInt("Lifes", 4);
    rt.Step(kFrame);
    EXPECT_EQ(1, log.Count("PREFS: cannot save 2 changed keys to '" + path + "'")) << "logged once, not per frame";
    EXPECT_EQ(10, Prefs::GetInt("RYVANE_COINS")) << "the game keeps its values";
    EXPECT_EQ(Rows{}, test::CommittedRows(path));
    // rfind with position 0 can only match at the very start: it gives 0 when the text begins with
    // this phrase and npos otherwise. The rest of the notice is left open.
    EXPECT_EQ(0u, ry::StatusNotice::Text(rt).rfind("Progress is not being saved: saving fails", 0))
        << ry::StatusNotice::Text(rt);

    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    // Nothing is written in this frame, so the commit must come from the changes kept since the
    // earlier failures. All three keys arrive together.
    rt.Step(kFrame);
    EXPECT_TRUE(log.Contains("PREFS: saving to '" + path + "' works again"));
    EXPECT_EQ("", ry::StatusNotice::Text(rt)) << "saving works again: the notice goes";
    EXPECT_EQ((Rows{{"Lifes", "integer:4"}, {"RYVANE_COINS", "integer:10"}, {"RyvaneDamageLevel", "integer:5"}}),
              test::CommittedRows(path));
}

}  // namespace
