// The store and the ads: packs credited by product identifier with quest 4 counted, the failure
// log, nothing paid twice (a repeated delivery, a purchase delivered again after a restart), and
// the ads controller's operations, log lines, events and rewards.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/input/ScratchDirectory.h"
#include "engine/services/IAPButton.h"
#include "engine/ui/Button.h"
#include "tests/game/progress/ProgressFixture.h"

using namespace progresstest;
using game::AdsController;
using game::IAPManager;
using game::SavedProgress;

namespace {

// Runs purchases and ads through the scripted services and checks the balances, quest counters,
// log lines and events that result. ShopWorld and AdsWorld extend the shared world: each saves the
// starting balance first, then creates the managers, the component under test and a menu. A
// request is answered on later frames, so the tests step the runtime between asking and checking.
// Quest counters are read from the store, which shows that they were saved and not just held in a
// component.
class Store : public ProgressTest {};
class Ads : public ProgressTest {};

struct ShopWorld : ProgressWorld {
    IAPManager* shop = nullptr;
    game::MainMenuControl* menu = nullptr;
    explicit ShopWorld(int coins, int gems, const std::string& ledger = "") : ProgressWorld(ledger) {
        // The balances are saved before Managers runs so that the new managers start from them.
        // The 0 passed to the key is just the default for an empty store.
        SavedProgress::SetInt(SavedProgress::Coins(0), coins);
        SavedProgress::SetInt(SavedProgress::Gems(0), gems);
        Managers();
        shop = rt->CreateGameObject("Shop")->AddComponent<IAPManager>();
        menu = Menu();
        // One frame lets the new components start before the test acts on them.
        Frames(1);
    }
    // A shop button pressed, and the store's answer delivered.
    void Buy(const std::string& pack) {
        // Purchase by itself credits nothing; the answer arrives with the next frame. The restart
        // test calls Purchase without that frame to leave a purchase unfinished.
        store->Purchase("com.ryvane.game." + pack);
        Frames(1);
    }
};

TEST_F(Store, PacksCreditTheirAmountAndCountForQuestFour) {
    struct Case {
        const char* pack;
        int coins;
        int gems;
    };
    const Case cases[] = {
        {"Gem280", 100, 290},    // 280 gems on 10
        {"Coin5000", 5100, 10},  // a coin pack on a balance of 100
        {"Gem50", 100, 60},       {"Gem120", 100, 130},       {"Gem1500", 100, 1510}, {"Coin12000", 12100, 10},
        {"Coin28000", 28100, 10}, {"Coin150000", 150100, 10}, {"Mystery", 100, 10},  // sold, but not one of the game's
                                                                                     // packs: counted only
    };
    for (const Case& c : cases) {
        // Each case needs an empty store, or the counter of quest 4 would reach 2 on the second
        // pack while 1 is expected.
        ry::Prefs::DeleteAll();
        ShopWorld w(100, 10);
        w.Buy(c.pack);
        EXPECT_EQ(w.coins->Coins(), c.coins) << c.pack;
        EXPECT_EQ(w.gems->Gems(), c.gems) << c.pack;
        EXPECT_EQ(SavedProgress::GetInt(SavedProgress::CheckQuest(4)), 1) << c.pack;
        // The menu's own text is compared as well, so a credit that reaches the manager but not
        // the screen fails here.
        EXPECT_EQ(w.TextOf(w.menu->gemText), std::to_string(c.gems)) << "the menu refreshed: " << c.pack;
        EXPECT_TRUE(w.store->Ledger().Pending().empty()) << "confirmed once credited: " << c.pack;
    }
}

TEST_F(Store, AFailedPurchaseOnlyLogsTheIdentifierAndTheReason) {
    ry::LogCapture log;
    ShopWorld w(100, 10);
    w.store->QueueReply(ry::ScriptedPurchaseService::Reply::Cancel);
    w.Buy("Gem50");
    // The log line joins the identifier, "failed because" and the reason without spaces between
    // them, and the expected text has to match that exactly.
    EXPECT_TRUE(log.Contains("com.ryvane.game.Gem50failed becauseUserCancelled"));
    w.store->failing = true;
    w.Buy("Gem50");
    EXPECT_TRUE(log.Contains("com.ryvane.game.Gem50failed becausePurchasingUnavailable"));
    // The outage is switched off again so that the next refusal comes from the identifier missing
    // in the catalogue and not from the store being down.
    w.store->failing = false;
    w.store->Purchase("com.ryvane.game.NotSold");
    w.Frames(1);
    EXPECT_TRUE(log.Contains("com.ryvane.game.NotSoldfailed becauseProductUnavailable"));
    EXPECT_EQ(w.gems->Gems(), 10);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::CheckQuest(4)), 0);
}

TEST_F(Store, ADeliveryRepeatedByTheStoreCreditsOnce) {
    ShopWorld w(0, 0);
    w.store->deliverTwice = true;
    w.Buy("Gem120");
    // This extra frame gives the repeated delivery time to arrive. If it were credited too, there
    // would be 240 gems and a quest count of 2.
    w.Frames(1);
    EXPECT_EQ(w.gems->Gems(), 120);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::CheckQuest(4)), 1);
}

TEST_F(Store, APurchaseNotCreditedBeforeTheGameWentIsCreditedOnTheNextStart) {
    inputtest::ScratchDirectory scratch;
    // The worlds below share this directory, so they share one ledger and act as successive runs
    // of the same game. The saved progress carries over as well, because nothing empties the store
    // between the blocks.
    const std::filesystem::path dir = scratch.File("profile");
    {
        // Paid for, but the game went before the completion reached it.
        ShopWorld w(0, 0, dir.string());
        // No frame follows, so the purchase is in the ledger but its completion never reaches the
        // shop before the world is destroyed.
        w.store->Purchase("com.ryvane.game.Gem280");
    }
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::Gems(0)), 0);
    {
        // The same directory brings the pending purchase back, and 280 gems are added to the saved
        // 0.
        ShopWorld w(0, 0, dir.string());
        w.Frames(1);
        EXPECT_EQ(w.gems->Gems(), 280) << "delivered again at the next start";
        EXPECT_EQ(SavedProgress::GetInt(SavedProgress::CheckQuest(4)), 1);
    }
    {
        // Credited and saved, but killed before the store heard: delivered again, credited never.
        ShopWorld w(280, 0, dir.string());
        // Builds by hand the state between saving and confirming: the ledger has the purchase
        // pending, the transaction is marked as delivered, and the coins already include it, 280 +
        // 5000 = 5280.
        const std::string txn = w.store->Ledger().Record("com.ryvane.game.Coin5000");
        SavedProgress::MarkDelivered(txn);
        SavedProgress::SetInt(SavedProgress::Coins(0), 5280);
    }
    {
        ShopWorld w(5280, 0, dir.string());
        w.Frames(1);
        // A second credit would give 10280. The delivered mark saved in the previous block is what
        // prevents it.
        EXPECT_EQ(w.coins->Coins(), 5280);
        // The repeated delivery is still confirmed although it pays nothing; otherwise it would
        // come back at every start.
        EXPECT_TRUE(w.store->Ledger().Pending().empty());
        // Confirmed purchases stay in the ledger: Gem280 and Coin5000 make two.
        EXPECT_EQ(w.store->Ledger().Count(), 2);
    }
}

TEST_F(Store, AShopButtonBuysItsProductAndShowsTheStoresPrice) {
    ShopWorld w(0, 0);
    ry::Text* price = w.MakeText("Price");
    ry::GameObject* button = w.MakePanel("BuyGem50");
    button->AddComponent<ry::Image>();
    ry::Button* b = button->AddComponent<ry::Button>();
    ry::IAPButton* iap = button->AddComponent<ry::IAPButton>();
    iap->productId = "com.ryvane.game.Gem50";
    iap->priceText = ry::Ref<ry::Text>(price);
    // The product and the price text are set after the component was added, and this frame is when
    // the price gets written into the text.
    w.Frames(1);
    EXPECT_EQ(price->GetText(), "$0.99");
    // The test connects no listener itself, so this click covers the whole route from the button
    // through the store to the gem balance.
    b->Click();
    w.Frames(1);
    EXPECT_EQ(w.gems->Gems(), 50);
}

// ---- ads ----

struct AdsWorld : ProgressWorld {
    AdsController* controller = nullptr;
    game::MainMenuControl* menu = nullptr;
    // Unlike ShopWorld, this steps no frame, so a test can connect listeners or make the network
    // fail before the first ad is requested.
    explicit AdsWorld(int coins = 0) {
        SavedProgress::SetInt(SavedProgress::Coins(0), coins);
        Managers();
        controller = rt->CreateGameObject("Ads")->AddComponent<AdsController>();
        menu = Menu();
    }
    // Long enough for the service to initialise and load both ads.
    void UntilLoaded() { rt->StepFrames(60, kFrame); }
};

TEST_F(Ads, StartingALevelBeforeTheInterstitialLoadedOnlyLogs) {
    ry::LogCapture log;
    AdsWorld w;
    // One frame is too short for the ad to load, which gives the not-ready case.
    w.Frames(1);
    w.controller->ShowInterstitialAd();
    EXPECT_TRUE(log.Contains("Interstitial ad is not ready yet."));
    w.UntilLoaded();
    EXPECT_TRUE(log.Contains("Initialization complete."));
    EXPECT_TRUE(log.Contains("Requesting Interstitial ad."));
    EXPECT_TRUE(log.Contains("Interstitial ad loaded."));
    EXPECT_TRUE(log.Contains("Reward ad loaded."));
    w.controller->ShowInterstitialAd();
    w.Frames(2);
    EXPECT_TRUE(log.Contains("Interstitial ad opening."));
    EXPECT_TRUE(log.Contains("Interstitial ad recorded an impression."));
    EXPECT_TRUE(log.Contains("Interstitial ad received a paid event. (currency: USD, value: 1500"));
    EXPECT_TRUE(log.Contains("Interstitial ad closed."));
    // The same message was logged at the start of the test, so without clearing the log the last
    // check would pass on the old line.
    log.Clear();
    w.controller->ShowInterstitialAd();
    EXPECT_TRUE(log.Contains("Interstitial ad is not ready yet.")) << "one interstitial per run";
}

TEST_F(Ads, TwoRewardedAdsPayAThousandAndCountTwiceForQuestSeven) {
    ry::LogCapture log;
    AdsWorld w(100);
    int earned = 0;
    int closed = 0;
    w.controller->OnUserEarnedRewardEvent.listeners.Connect(nullptr, [&earned] { ++earned; });
    w.controller->OnAdClosedEvent.listeners.Connect(nullptr, [&closed] { ++closed; });
    w.UntilLoaded();
    // The first ad goes through the operation's name, as a button wired by name would call it, and
    // the second through a direct call; both have to pay.
    w.menu->CallByName("ClickRewardAds");
    // This wait covers the first ad and the loading of the next one, without which the second
    // click would have nothing to show.
    w.UntilLoaded();
    w.menu->ClickRewardAds();
    w.UntilLoaded();
    // 100 coins to start with and 500 for each of the two ads.
    EXPECT_EQ(w.coins->Coins(), 1100);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::CheckQuest(7)), 2);
    EXPECT_EQ(earned, 2);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(log.Count("User earned Reward ad reward: 10"), 2);
    EXPECT_EQ(w.TextOf(w.menu->coinText), "1100");
    // Quest 9 stores the coin balance itself and not a number of events, hence 1100.
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::CheckQuest(9)), 1100) << "the menu's status refreshed";
}

TEST_F(Ads, TheAdButtonBeforeInitialisationLogsAndRequestsOne) {
    ry::LogCapture log;
    AdsWorld w;
    w.Frames(1);
    w.menu->ClickRewardAds();
    EXPECT_TRUE(log.Contains("Rewarded ad is not ready yet."));
    EXPECT_TRUE(log.Contains("Requesting Rewarded ad."));
    // This shows that an ad object was created by the request, not that it has finished loading.
    ASSERT_NE(w.controller->rewardedAd, nullptr);
}

TEST_F(Ads, ARewardDeliveredTwiceByTheNetworkPaysOnce) {
    AdsWorld w;
    w.UntilLoaded();
    // Set after loading and before showing, so it affects the reward and not the load. Without
    // protection, the payout would be 1000 coins and a count of 2.
    w.ads->GetSettings().deliverRewardsTwice = true;
    w.controller->ShowRewardedAd();
    w.UntilLoaded();
    EXPECT_EQ(w.coins->Coins(), 500);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::CheckQuest(7)), 1);
}

TEST_F(Ads, AFailingNetworkRunsTheFailurePaths) {
    ry::LogCapture log;
    AdsWorld w;
    // Has to be set before the first frame, because the controller's first requests go out during
    // start-up.
    w.ads->GetSettings().failing = true;
    int failedToLoad = 0;
    int failedToShow = 0;
    w.controller->OnAdFailedToLoadEvent.listeners.Connect(nullptr, [&failedToLoad] { ++failedToLoad; });
    w.controller->OnAdFailedToShowEvent.listeners.Connect(nullptr, [&failedToShow] { ++failedToShow; });
    w.UntilLoaded();
    EXPECT_TRUE(log.Contains("Interstitial ad failed to load with error: No fill (the sandbox is set to fail)"));
    EXPECT_TRUE(log.Contains("Reward ad failed to load."));
    // One failure for the interstitial and one for the rewarded ad; both raise the same event.
    EXPECT_EQ(failedToLoad, 2);
    w.controller->ShowRewardedAd();  // shown without asking whether it loaded: the network says no
    w.Frames(2);
    EXPECT_TRUE(log.Contains("Reward ad failed to show with error: "));
    EXPECT_EQ(failedToShow, 1);
    EXPECT_EQ(w.coins->Coins(), 0);
}

TEST_F(Ads, ARewardedAdClosedEarlyPaysNothing) {
    AdsWorld w;
    // The ad is shown and closed normally but is not watched to the end, so no reward is earned.
    w.ads->watchToTheEnd = false;
    w.UntilLoaded();
    w.controller->ShowRewardedAd();
    w.UntilLoaded();
    EXPECT_EQ(w.coins->Coins(), 0);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::CheckQuest(7)), 0);
}

TEST_F(Ads, RewardedInterstitialsLogAndPayNoCoins) {
    ry::LogCapture log;
    AdsWorld w;
    w.UntilLoaded();
    // Start-up loads the other two kinds of ad but not this one, so even after a full second it
    // has to be requested explicitly.
    w.controller->ShowRewardedInterstitialAd();
    EXPECT_TRUE(log.Contains("Rewarded Interstitial ad is not ready yet."));
    w.controller->RequestAndLoadRewardedInterstitialAd();
    w.UntilLoaded();
    EXPECT_TRUE(log.Contains("Requesting Rewarded Interstitial ad."));
    EXPECT_TRUE(log.Contains("Rewarded Interstitial ad loaded."));
    w.controller->ShowRewardedInterstitialAd();
    w.UntilLoaded();
    EXPECT_TRUE(log.Contains("Rewarded Interstitial ad presented."));
    EXPECT_TRUE(log.Contains("Rewarded Interstitial ad Rewarded : 10"));
    EXPECT_TRUE(log.Contains("Rewarded Interstitial ad dismissed."));
    EXPECT_EQ(w.controller->rewardedInterstitialAd, nullptr) << "forgotten once dismissed";
    // The reward of 10 is logged but never added to the balance, unlike that of an ordinary
    // rewarded ad.
    EXPECT_EQ(w.coins->Coins(), 0);
}

TEST_F(Ads, ASecondControllerRemovesItself) {
    AdsWorld w;
    AdsController* second = w.rt->CreateGameObject("Ads2")->AddComponent<AdsController>();
    EXPECT_EQ(AdsController::Instance(), w.controller);
    // The raw pointer would dangle once the component is destroyed, while a Ref can be tested
    // afterwards and turns false.
    ry::Ref<AdsController> ref(second);
    w.Frames(1);
    EXPECT_FALSE(ref);
}

}  // namespace
