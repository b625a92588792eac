// Balances never wrap: a kill paid on a balance near the limit stops at the limit instead of
// turning negative, and a saved balance outside the sane range is refused (logged) rather than
// played with.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "game/progress/Balance.h"
#include "game/progress/CoinManager.h"
#include "game/progress/SavedProgress.h"

using game::CoinManager;
using game::SavedProgress;

namespace {

class Balance : public testing::Test {
protected:
    // The store is wiped on both sides of each test, so a RYVANE_COINS value saved by one test
    // can't become the starting balance of the next.
    void SetUp() override { ry::Prefs::DeleteAll(); }
    void TearDown() override { ry::Prefs::DeleteAll(); }
};

TEST_F(Balance, AGainStopsAtTheTopOfTheSaneRangeAndNothingWraps) {
    // Three below the top plus 10 would land 7 past it, so the result is cut to the top.
    EXPECT_EQ(SavedProgress::kMaxBalance, game::BalanceAfter(SavedProgress::kMaxBalance - 3, 10));
    EXPECT_EQ(SavedProgress::kMaxBalance, game::BalanceAfter(SavedProgress::kMaxBalance, INT_MAX));
    // A balance already above the range is brought down to the top. The plain int sum INT_MAX + 1
    // would overflow.
    EXPECT_EQ(SavedProgress::kMaxBalance, game::BalanceAfter(INT_MAX, 1));
    EXPECT_EQ(-5, game::BalanceAfter(5, -10)) << "spending past the balance is the caller's check";
    // The low end stops at INT_MIN, not at 0, which is why 5 - 10 gives -5 above.
    EXPECT_EQ(INT_MIN, game::BalanceAfter(INT_MIN, -1));
    EXPECT_EQ(15, game::BalanceAfter(5, 10));
}

TEST_F(Balance, AKillOnABalanceNearTheLimitDoesNotTurnItNegative) {
    // Saved before the manager exists, so that it starts from this balance. Adding 25 to 999999998
    // would give 1000000023, and both the live and the stored balance must stop at 999999999.
    ry::Prefs::SetInt("RYVANE_COINS", SavedProgress::kMaxBalance - 1);
    ry::Runtime rt;
    auto* coins = rt.CreateGameObject("Coins")->AddComponent<CoinManager>();
    rt.StepFrames(1);
    coins->AddCoins(25);
    EXPECT_EQ(SavedProgress::kMaxBalance, coins->Coins());
    EXPECT_EQ(SavedProgress::kMaxBalance, ry::Prefs::GetInt("RYVANE_COINS"));
}

TEST_F(Balance, ASavedBalanceOutsideTheSaneRangeIsRefused) {
    for (int saved : {-5, SavedProgress::kMaxBalance + 1, INT_MAX}) {
        ry::Prefs::SetInt("RYVANE_COINS", saved);
        // A fresh capture for each value, so a refusal logged for an earlier one can't satisfy
        // this check.
        ry::LogCapture log;
        // The 30 given to the key is its default, and a refused value reads as that default.
        EXPECT_EQ(30, SavedProgress::GetBalance(SavedProgress::Coins(30))) << saved;
        EXPECT_TRUE(log.Contains("is outside 0..999999999; refused")) << saved;
    }
    // Both ends of the range, 0 and the top itself, are accepted.
    for (int saved : {0, 1200, SavedProgress::kMaxBalance}) {
        ry::Prefs::SetInt("RYVANE_COINS", saved);
        ry::LogCapture log;
        EXPECT_EQ(saved, SavedProgress::GetBalance(SavedProgress::Coins(30)));
        EXPECT_FALSE(log.Contains("refused")) << saved;
    }
}

}  // namespace
