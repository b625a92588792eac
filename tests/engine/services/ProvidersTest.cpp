// The desktop providers: callbacks come between frames (in order, after their delay); the sandbox
// ad card pays a rewarded ad only once its countdown has run out; the sandbox store asks with a
// dialog and remembers what was paid for until the game confirms it, across a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/ScratchDirectory.h"
#include "engine/services/SandboxAdsService.h"
#include "engine/services/SandboxOverlay.h"
#include "engine/services/SandboxPurchaseService.h"
#include "engine/services/ScriptedPurchaseService.h"
#include "engine/services/ServiceCallbacks.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace ry;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(ServiceCallbacks, RunBetweenFramesInOrderAfterTheirDelay) {
    Runtime rt;
    std::vector<std::string> calls;
    Services::Post([&] { calls.push_back("a"); });
    Services::Post([&] { calls.push_back("late"); }, 0.5);
    Services::Post([&] {
        calls.push_back("b");
        // Posted while the callbacks are running, so it waits for the next frame instead of
        // joining the current round.
        Services::Post([&] { calls.push_back("posted by b"); });
    });
    EXPECT_TRUE(calls.empty()) << "nothing runs inside the call that posts";
    rt.Step(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    rt.Step(kFrame);
    EXPECT_EQ(calls.back(), "posted by b");
    // With the two steps before, 32 frames or about 0.53 s have passed, just over the 0.5 s delay.
    rt.StepFrames(30, kFrame);
    EXPECT_EQ(calls.back(), "late");
    EXPECT_EQ(rt.GetSubsystem<ServiceCallbacks>().PendingCount(), 0u);
}

// The card's buttons, by label.
Button* CardButton(Runtime& rt, const std::string& label) {
    // Compares the name of the button's object, not the text it shows; the first match wins, and
    // null means there is none.
    for (Button* b : rt.FindObjectsOfType<Button>())
        if (b->GetGameObject().Name() == label)
            return b;
    return nullptr;
}

// Counts what an ad's handlers report. They hold a reference to this struct, so it must outlive
// the ad; the tests declare it first for that reason.
struct AdRun {
    int rewards = 0;
    int closed = 0;
    int opened = 0;
    std::string rewardId;
};

// Takes an ad all the way to loaded. Starting the service and loading both answer through later
// frames, so each is followed by enough steps for the answer to arrive, and the handlers are in
// place before Load is called.
std::shared_ptr<Ad> LoadedRewardedAd(Runtime& rt, SandboxAdsService& ads, AdRun& run) {
    ads.Initialize([] {});
    rt.StepFrames(20, kFrame);
    std::shared_ptr<Ad> ad = ads.CreateAd(AdFormat::Rewarded, "unit");
    ad->handlers.opening = [&run] { ++run.opened; };
    ad->handlers.userEarnedReward = [&run](const AdReward& r) {
        ++run.rewards;
        run.rewardId = r.deliveryId;
    };
    ad->handlers.closed = [&run] { ++run.closed; };
    ad->Load({});
    rt.StepFrames(40, kFrame);
    return ad;
}

TEST(SandboxAds, ARewardedCardPaysOnlyOnceItsCountdownHasRunOut) {
    Runtime rt;
    // ProvideService returns the interface type; the cast is valid because the object was created
    // as a SandboxAdsService in the same expression.
    SandboxAdsService& ads =
        static_cast<SandboxAdsService&>(rt.ProvideService<AdsService>(std::make_unique<SandboxAdsService>()));
    {
        AdRun run;
        std::shared_ptr<Ad> ad = LoadedRewardedAd(rt, ads, run);
        ASSERT_TRUE(ad->IsLoaded());
        ad->Show();
        rt.StepFrames(3, kFrame);
        EXPECT_EQ(run.opened, 1);
        ASSERT_NE(rt.FindObjectOfType<SandboxOverlay>(), nullptr) << "the card covers the game";
        rt.StepFrames(120, kFrame);  // two of the five seconds
        CardButton(rt, "Close")->Click();
        // Closing is reported between frames as well, so the counters are read only after further
        // steps.
        rt.StepFrames(2, kFrame);
        EXPECT_EQ(run.rewards, 0) << "closed early: no reward";
        EXPECT_EQ(run.closed, 1);
        EXPECT_EQ(rt.FindObjectOfType<SandboxOverlay>(), nullptr);
    }
    {
        AdRun run;
        std::shared_ptr<Ad> ad = LoadedRewardedAd(rt, ads, run);
        ad->Show();
        // Five seconds of frames for the countdown, and ten more for the card to open and the
        // reward to be delivered.
        rt.StepFrames(60 * 5 + 10, kFrame);
        EXPECT_EQ(run.rewards, 1) << "paid when the countdown ran out";
        EXPECT_EQ(run.closed, 0) << "the card stays until closed";
        EXPECT_FALSE(run.rewardId.empty());
        CardButton(rt, "Close")->Click();
        rt.StepFrames(2, kFrame);
        EXPECT_EQ(run.rewards, 1);
        EXPECT_EQ(run.closed, 1);
        ad->Show();  // shown once only
        rt.StepFrames(2, kFrame);
        // The count still stands at 1 from the first showing, so the second Show opened nothing.
        EXPECT_EQ(run.opened, 1);
    }
}

// Collects a store's answers in the order they come. The handlers capture this, so the object must
// not be copied or moved away while the store can still call them.
struct StoreRun {
    std::vector<PurchaseReceipt> completed;
    std::vector<PurchaseFailureReason> failed;
    void Listen(PurchaseService& store) {
        store.SetHandlers([this](const PurchaseReceipt& r) { completed.push_back(r); },
                          [this](const PurchaseReceipt&, PurchaseFailureReason reason) { failed.push_back(reason); });
    }
};

StoreCatalogue OnePack() {
    StoreCatalogue c;
    c.Add({"pack.gems", "a bag of gems", "$1.99"});
    return c;
}

TEST(SandboxStore, TheDialogBuysOrCancels) {
    Runtime rt;
    auto& store = static_cast<SandboxPurchaseService&>(
        rt.ProvideService<PurchaseService>(std::make_unique<SandboxPurchaseService>(OnePack(), "")));
    StoreRun run;
    run.Listen(store);
    EXPECT_EQ(store.PriceText("pack.gems"), "$1.99");
    store.Purchase("pack.gems");
    // The dialog is there as soon as Purchase returns, with no step in between; only the outcome
    // waits for a frame.
    ASSERT_NE(store.Dialog(), nullptr);
    EXPECT_NE(store.Dialog()->Body()->GetText().find("a bag of gems for $1.99"), std::string::npos);
    store.Purchase("pack.gems");  // a second press while the dialog asks
    rt.Step(kFrame);
    // The second press fails on its own and leaves the first purchase alone, whose dialog can
    // still be answered with Buy.
    ASSERT_EQ(run.failed.size(), 1u);
    EXPECT_EQ(run.failed[0], PurchaseFailureReason::ExistingPurchasePending);
    CardButton(rt, "Buy")->Click();
    rt.Step(kFrame);
    ASSERT_EQ(run.completed.size(), 1u);
    EXPECT_EQ(run.completed[0].productId, "pack.gems");
    EXPECT_FALSE(run.completed[0].transactionId.empty());
    EXPECT_EQ(store.Ledger().Pending().size(), 1u) << "pending until the game confirms";
    // Confirming takes the purchase off the pending list but not out of the ledger, which is why
    // Count is still 1 at the end of the test.
    store.Confirm(run.completed[0].transactionId);
    EXPECT_TRUE(store.Ledger().Pending().empty());

    store.Purchase("pack.gems");
    rt.Step(kFrame);
    CardButton(rt, "Cancel")->Click();
    rt.StepFrames(2, kFrame);
    ASSERT_EQ(run.failed.size(), 2u);
    EXPECT_EQ(run.failed[1], PurchaseFailureReason::UserCancelled);
    EXPECT_EQ(store.Dialog(), nullptr);
    // The cancelled purchase left no entry; the 1 is the confirmed one from before.
    EXPECT_EQ(store.Ledger().Count(), 1);
}

// Each block with its own runtime and store stands for one start of the game. What they share is
// the profile folder, so a purchase can reach the next start only through what the store has saved
// there.
TEST(SandboxStore, APaidPurchaseIsDeliveredAgainUntilConfirmed) {
    inputtest::ScratchDirectory scratch;
    const std::filesystem::path dir = scratch.File("profile");
    std::string transaction;
    {
        Runtime rt;
        ScriptedPurchaseService store(OnePack(), dir.string());
        store.Purchase("pack.gems");  // paid; the game goes before it hears of it
        ASSERT_EQ(store.Ledger().Pending().size(), 1u);
        // The id is kept to show that later starts deliver this same purchase and not a new one.
        transaction = store.Ledger().Pending()[0].transactionId;
    }
    // The first start hears of the purchase but does not confirm it, so the second must get it
    // again. The second confirms it, which leaves nothing for the start after the loop.
    for (int start = 0; start < 2; ++start) {
        Runtime rt;
        ScriptedPurchaseService store(OnePack(), dir.string());
        StoreRun run;
        run.Listen(store);
        rt.Step(kFrame);
        ASSERT_EQ(run.completed.size(), 1u) << "start " << start;
        EXPECT_EQ(run.completed[0].transactionId, transaction);
        if (start == 1)
            store.Confirm(transaction);
    }
    {
        Runtime rt;
        ScriptedPurchaseService store(OnePack(), dir.string());
        StoreRun run;
        run.Listen(store);
        rt.Step(kFrame);
        EXPECT_TRUE(run.completed.empty()) << "confirmed: never delivered again";
    }
}

// Three purchases fail for three different reasons, and a single step then delivers the answers in
// the order of the calls.
TEST(ScriptedStore, FailsWhenToldAndRefusesWhatItDoesNotSell) {
    Runtime rt;
    ScriptedPurchaseService store(OnePack(), "");
    StoreRun run;
    run.Listen(store);
    store.Purchase("pack.unknown");
    store.failing = true;
    store.Purchase("pack.gems");
    // Switched back before the next purchase, so that it gets as far as the queued reply and fails
    // as a declined payment.
    store.failing = false;
    store.QueueReply(ScriptedPurchaseService::Reply::Decline);
    store.Purchase("pack.gems");
    rt.Step(kFrame);
    EXPECT_EQ(run.failed, (std::vector<PurchaseFailureReason>{PurchaseFailureReason::ProductUnavailable,
                                                              PurchaseFailureReason::PurchasingUnavailable,
                                                              PurchaseFailureReason::PaymentDeclined}));
    EXPECT_TRUE(run.completed.empty());
    // None of the failures may leave an entry, or a later start would deliver something that was
    // not paid for.
    EXPECT_EQ(store.Ledger().Count(), 0);
}

}  // namespace
