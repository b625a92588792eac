// Quests: tiers claimed against a running counter, "Max Reward" after the fifth, the fill, quest 9
// following the coin balance, the developer buttons, and a claim that arrives past the last tier.
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "tests/game/progress/ProgressFixture.h"

using namespace progresstest;
using game::MissionControl;
using game::SavedProgress;

namespace {

class Missions : public ProgressTest {};

TEST_F(Missions, TiersAreClaimedOneAfterTheOtherAgainstTheSameCounter) {
    ProgressWorld w;
    w.Managers();
    MissionControl* m = w.Missions();
    // Written after the quests are made but before their first frame, which is when the text below
    // is brought up to date.
    SavedProgress::SetInt(SavedProgress::CheckQuest(1), 4);  // targets 1, 3, 5, 8, 12
    w.Frames(1);
    // Quests are numbered from 1 in keys and handler names but stored from index 0. The reference
    // stays on the live quest, so the checks after each claim see its new level and texts.
    const MissionControl::Quest& q = m->quests[0];
    EXPECT_EQ(w.TextOf(q.processText), "4/1");
    EXPECT_EQ(w.TextOf(q.gemText), "10");
    EXPECT_EQ(w.TextOf(q.coinText), "100");

    // A claim raises the level and pays, but takes nothing off the counter: 4 stays 4 and is
    // measured against the next target, 3.
    m->CallByName("btnGetRewardQuest1");
    EXPECT_EQ(q.Level, 1);
    EXPECT_EQ(w.gems->Gems(), 10);
    EXPECT_EQ(w.coins->Coins(), 100);
    EXPECT_EQ(w.TextOf(q.processText), "4/3");
    // The next target is stored along with the claim.
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::QuestTarget(1, 0)), 3);

    m->CallByName("btnGetRewardQuest1");
    EXPECT_EQ(q.Level, 2);
    EXPECT_EQ(w.TextOf(q.processText), "4/5");
    // 4 of 5.
    EXPECT_FLOAT_EQ(q.progressFill->FillAmount(), 0.8f);

    m->CallByName("btnGetRewardQuest1");  // 4 < 5: nothing happens
    EXPECT_EQ(q.Level, 2);
    // The two claims paid 10 + 20 gems and 100 + 200 coins; the refused one added nothing.
    EXPECT_EQ(w.gems->Gems(), 30);
    EXPECT_EQ(w.coins->Coins(), 300);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::QuestLevel(1)), 2);

    // Reaching a target exactly is enough: 4 + 1 = 5 meets 5, and the next target is 8.
    m->HackMission(1);  // +1: exactly the target, 5
    m->CallByName("btnGetRewardQuest1");
    EXPECT_EQ(q.Level, 3);
    EXPECT_EQ(w.TextOf(q.processText), "5/8");
}

TEST_F(Missions, AfterTheFifthClaimMaxRewardAndNothingMore) {
    ProgressWorld w;
    w.Managers();
    MissionControl* m = w.Missions();
    SavedProgress::SetInt(SavedProgress::CheckQuest(6), 10);
    w.Frames(1);
    const MissionControl::Quest& q = m->quests[5];
    // A counter of 10 covers the first four targets but not the fifth, 12, so these claims stop at
    // level 4 with the claim still offered.
    for (int i = 0; i < 4; ++i)
        m->GetReward(6);
    EXPECT_EQ(q.Level, 4);
    EXPECT_TRUE(w.HolderActive(q.gemText));
    m->HackMission(6);  // +10: 20 reaches the last target, 12
    m->GetReward(6);
    EXPECT_EQ(q.Level, 5);
    EXPECT_EQ(w.TextOf(q.processText), "Max Reward");
    EXPECT_FALSE(w.HolderActive(q.gemText)) << "no claim is offered";
    EXPECT_FLOAT_EQ(q.maxQuest, 12.0f) << "the fill uses the last target";
    // 20 against 12 is more than full, and the fill stops at 1.
    EXPECT_FLOAT_EQ(q.progressFill->FillAmount(), 1.0f);
    const int gems = w.gems->Gems();
    const int coins = w.coins->Coins();
    // The gems of all five tiers together. The amounts are kept so that the extra claim below can
    // be shown to change neither balance.
    EXPECT_EQ(gems, 150);
    // A claim that reaches the operation anyway reads no sixth target and pays nothing.
    m->GetReward(6);
    EXPECT_EQ(q.Level, 5);
    EXPECT_EQ(w.gems->Gems(), gems);
    EXPECT_EQ(w.coins->Coins(), coins);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::QuestLevel(6)), 5);
}

TEST_F(Missions, DeveloperButtonsAddTheirAmounts) {
    ProgressWorld w;
    w.Managers();
    MissionControl* m = w.Missions();
    w.Frames(1);
    // In quest order, so quest n is at n - 1. This world has no menu, whose refresh would write
    // the coin balance over quest 9's 500.
    const int amounts[] = {1, 6, 1, 1, 1, 10, 5, 20, 500, 50};
    for (int n = 1; n <= 10; ++n) {
        m->CallByName("HackMission" + std::to_string(n));
        EXPECT_EQ(SavedProgress::GetInt(SavedProgress::CheckQuest(n)), amounts[n - 1]) << "quest " << n;
    }
    // Quest 5 moves only by its button: nothing else in the game writes its counter.
    EXPECT_EQ(w.TextOf(m->quests[4].processText), "1/1");
}

TEST_F(Missions, QuestNineFollowsTheCoinBalanceAtEachMenuRefresh) {
    ProgressWorld w;
    w.Managers(0, 0);
    MissionControl* m = w.Missions();
    // Round targets replace the fixture's own before the first frame, to make the fill easy to
    // follow: 4000 of 10000 is 0.4.
    m->quests[8].count = {10000, 20000, 30000, 40000, 50000};
    game::MainMenuControl* menu = w.Menu();
    SavedProgress::SetInt(SavedProgress::Coins(0), 6000);
    w.Frames(1);
    EXPECT_EQ(w.TextOf(m->quests[8].processText), "6000/10000");
    m->HackMission(9);
    EXPECT_EQ(w.TextOf(m->quests[8].processText), "6500/10000") << "the button adds 500 ...";
    // The balance drops from 6000 to 4000. The 500 from the button was added to the quest's
    // counter only and never reached the coins, so it is gone after the refresh.
    w.coins->RemoveCoins(2000);
    menu->CheckStatus();
    EXPECT_EQ(w.TextOf(m->quests[8].processText), "4000/10000") << "... until the balance overwrites it";
    EXPECT_FLOAT_EQ(m->quests[8].progressFill->FillAmount(), 0.4f);
}

TEST_F(Missions, AShortTargetArrayIsReportedAndPaysNothingPastItsEnd) {
    ry::LogCapture log;
    ProgressWorld w;
    w.Managers();
    // Made directly and not through the fixture's Missions(), so the target arrays stay empty. The
    // report is expected as soon as the component is added, before a frame runs.
    game::MissionControl* m = w.rt->CreateGameObject("Missions")->AddComponent<MissionControl>();
    EXPECT_TRUE(log.Contains("MissionControl.countQuest1 has 0 entries"));
    SavedProgress::SetInt(SavedProgress::CheckQuest(1), 3);
    w.Frames(1);
    m->GetReward(1);  // target 0 reads as reached; the rewards read 0
    EXPECT_EQ(w.coins->Coins(), 0);
    EXPECT_EQ(w.gems->Gems(), 0);

    // One tier short is as short.
    std::vector<ry::ContentError> errors;
    // Four targets where a quest has five tiers. The text itself is well formed, so the loader
    // returns no errors and the short array shows up only in the component's log line.
    ry::ContentLoader::InstantiateText(
        R"({"name": "Missions4", "components": [{"type": "MissionControl", "countQuest1": [1, 3, 5, 8]}]})",
        "missions.json", errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(log.Contains("MissionControl.countQuest1 has 4 entries"));
}

}  // namespace
