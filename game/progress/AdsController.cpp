/*
 * Keeps one ad controller alive across scenes and takes three ad formats through request, load,
 * show and callbacks. When the ad service reports that it is initialized, an interstitial and a
 * rewarded ad are requested ahead of need; the rewarded interstitial waits for an explicit call.
 * Callbacks that need the controller capture a Ref and resolve it when they run, so they skip its
 * part once it is gone. Only the rewarded ad pays out, through OnRewardEarned, which updates
 * coins, quest counter and delivery record ahead of one save.
 */
#include "game/progress/AdsController.h"

#include <charconv>

#include "engine/core/CharConv.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Services.h"
#include "game/progress/CoinManager.h"
#include "game/progress/MainMenuControl.h"
#include "game/progress/SavedProgress.h"

namespace game {
namespace {

// Builds the string from the range up to end, so no terminator is needed in the buffer; a failed
// conversion gives "0".
std::string Number(double value) {
    char buffer[32];
    auto [end, ec] = ry::DoubleToChars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The paid-event line; its format has no closing parenthesis.
void LogPaid(const char* what, const ry::AdValue& value) {
    ry::Log::Info(std::string(what) + " (currency: " + value.currencyCode + ", value: " + std::to_string(value.value));
}

}  // namespace

// Binds the parameterless operations to strings so that they can be called by name; a renamed
// method has to keep its string for such callers.
AdsController::AdsController() {
    Invocable("RequestAndLoadInterstitialAd", &AdsController::RequestAndLoadInterstitialAd);
    Invocable("ShowInterstitialAd", &AdsController::ShowInterstitialAd);
    Invocable("DestroyInterstitialAd", &AdsController::DestroyInterstitialAd);
    Invocable("RequestAndLoadRewardedAd", &AdsController::RequestAndLoadRewardedAd);
    Invocable("ShowRewardedAd", &AdsController::ShowRewardedAd);
    Invocable("RequestAndLoadRewardedInterstitialAd", &AdsController::RequestAndLoadRewardedInterstitialAd);
    Invocable("ShowRewardedInterstitialAd", &AdsController::ShowRewardedInterstitialAd);
}

void AdsController::OnCreate() {
    if (AdsController* current = Instance(); current && current != this) {
        // One controller for the run: the menu scene brings one each time it loads.
        m_Duplicate = true;
        // The flag is set as well as the object destroyed, because OnStart tests it and then
        // leaves the ad service alone. s_Instance still points to the first controller.
        ry::Destroy(&GetGameObject());
        return;
    }
    s_Instance = ry::Ref<AdsController>(this);
}

void AdsController::OnStart() {
    if (m_Duplicate)
        return;
    if (ry::AdsService* service = ry::Services::Ads()) {
        ry::Ref<AdsController> self(this);
        // The answer may come later than this call, so the lambda holds a Ref and not a bare this.
        service->Initialize([self] {
            if (AdsController* c = self.Get())
                c->OnInitialized();
        });
    } else {
        ry::Log::Error("ADS: no ad service: ads stay unavailable");
    }
    ry::DontDestroyOnLoad(&GetGameObject());
    // This copy is the working value from here on: OnRewardEarned raises it and writes it over the
    // saved one, so code that changes the saved counter during the run must update this copy too.
    checkQuest7 = SavedProgress::GetInt(SavedProgress::CheckQuest(7));
}

void AdsController::OnDestroy() {
    // A destroyed duplicate is not the registered instance, so its end leaves the surviving
    // controller reachable.
    if (Instance() == this)
        s_Instance = ry::Ref<AdsController>();
}

void AdsController::OnInitialized() {
    ry::Log::Info("Initialization complete.");
    // Loading starts now so that the first show is likely to find an ad ready.
    RequestAndLoadInterstitialAd();
    RequestAndLoadRewardedAd();
}

ry::AdRequest AdsController::CreateAdRequest() const {
    ry::AdRequest request;
    request.keywords.push_back(keyword);
    return request;
}

// ---- interstitial ----

void AdsController::RequestAndLoadInterstitialAd() {
    ry::Log::Info("Requesting Interstitial ad.");
    // Dropping the old ad first means that at most one interstitial is held. It goes even if no
    // service is found below, and a later show then logs that none is ready.
    DestroyInterstitialAd();
    ry::AdsService* service = ry::Services::Ads();
    if (!service)
        return;
    interstitialAd = service->CreateAd(ry::AdFormat::Interstitial, interstitialAdUnitId);
    if (!interstitialAd)
        return;
    // Handlers are attached before Load so that even an immediate result finds them in place.
    RegisterInterstitialHandlers(*interstitialAd);
    interstitialAd->Load(CreateAdRequest());
}

// The loaded, failed-to-load, opening and closed events are the same ones the rewarded ad raises,
// so a subscriber hears both formats and cannot tell them apart by event name. A failed show is
// only logged here. Closing does not request a successor; that takes another
// RequestAndLoadInterstitialAd.
void AdsController::RegisterInterstitialHandlers(ry::Ad& ad) {
    ry::Ref<AdsController> self(this);
    ad.handlers.loaded = [self] {
        ry::Log::Info("Interstitial ad loaded.");
        if (AdsController* c = self.Get())
            c->OnAdLoadedEvent.Invoke("OnAdLoadedEvent");
    };
    ad.handlers.failedToLoad = [self](const ry::AdError& error) {
        ry::Log::Info("Interstitial ad failed to load with error: " + error.message);
        if (AdsController* c = self.Get())
            c->OnAdFailedToLoadEvent.Invoke("OnAdFailedToLoadEvent");
    };
    ad.handlers.opening = [self] {
        ry::Log::Info("Interstitial ad opening.");
        if (AdsController* c = self.Get())
            c->OnAdOpeningEvent.Invoke("OnAdOpeningEvent");
    };
    ad.handlers.closed = [self] {
        ry::Log::Info("Interstitial ad closed.");
        if (AdsController* c = self.Get())
            c->OnAdClosedEvent.Invoke("OnAdClosedEvent");
    };
    ad.handlers.impression = [] { ry::Log::Info("Interstitial ad recorded an impression."); };
    ad.handlers.failedToShow = [](const ry::AdError&) { ry::Log::Info("Interstitial ad failed to show."); };
    ad.handlers.paid = [](const ry::AdValue& value) { LogPaid("Interstitial ad received a paid event.", value); };
}

void AdsController::ShowInterstitialAd() {
    // The null test comes first, so IsLoaded is not reached before an ad has been created or after
    // it was destroyed.
    if (interstitialAd && interstitialAd->IsLoaded())
        interstitialAd->Show();
    else
        ry::Log::Info("Interstitial ad is not ready yet.");
}

void AdsController::DestroyInterstitialAd() {
    if (interstitialAd) {
        interstitialAd->Destroy();
        // Clearing the pointer makes a repeated call do nothing and lets ShowInterstitialAd see
        // that there is no ad.
        interstitialAd.reset();
    }
}

// ---- rewarded ----

void AdsController::RequestAndLoadRewardedAd() {
    ry::Log::Info("Requesting Rewarded ad.");
    ry::AdsService* service = ry::Services::Ads();
    if (!service)
        return;
    // The old ad keeps its handlers (a show in progress still reports and pays).
    rewardedAd = service->CreateAd(ry::AdFormat::Rewarded, rewardedAdUnitId);
    // A null result has already replaced the previous ad, so ShowRewardedAd then takes its "not
    // ready" branch.
    if (!rewardedAd)
        return;
    RegisterRewardedHandlers(*rewardedAd);
    rewardedAd->Load(CreateAdRequest());
}

void AdsController::RegisterRewardedHandlers(ry::Ad& ad) {
    ry::Ref<AdsController> self(this);
    ad.handlers.loaded = [self] {
        ry::Log::Info("Reward ad loaded.");
        if (AdsController* c = self.Get())
            c->OnAdLoadedEvent.Invoke("OnAdLoadedEvent");
    };
    ad.handlers.failedToLoad = [self](const ry::AdError&) {
        ry::Log::Info("Reward ad failed to load.");
        if (AdsController* c = self.Get())
            c->OnAdFailedToLoadEvent.Invoke("OnAdFailedToLoadEvent");
    };
    ad.handlers.opening = [self] {
        ry::Log::Info("Reward ad opening.");
        if (AdsController* c = self.Get())
            c->OnAdOpeningEvent.Invoke("OnAdOpeningEvent");
    };
    ad.handlers.failedToShow = [self](const ry::AdError& error) {
        ry::Log::Info("Reward ad failed to show with error: " + error.message);
        if (AdsController* c = self.Get())
            c->OnAdFailedToShowEvent.Invoke("OnAdFailedToShowEvent");
    };
    ad.handlers.closed = [self] {
        ry::Log::Info("Reward ad closed.");
        if (AdsController* c = self.Get())
            c->OnAdClosedEvent.Invoke("OnAdClosedEvent");
    };
    // Payment hangs on this callback alone; closed only raises its event, so an ad dismissed
    // without a reward pays nothing.
    ad.handlers.userEarnedReward = [self](const ry::AdReward& reward) {
        if (AdsController* c = self.Get())
            c->OnRewardEarned(reward);
    };
    ad.handlers.impression = [] { ry::Log::Info("Reward ad recorded an impression."); };
    ad.handlers.paid = [](const ry::AdValue& value) { LogPaid("Rewarded ad received a paid event.", value); };
}

// Pays a reward once per delivery id. The first delivery of an id adds the coins, raises the quest
// counter and marks the id; a second one with the same id returns at the top, before coins,
// counter or event. A reward with an empty id skips both the check and the marking.
void AdsController::OnRewardEarned(const ry::AdReward& reward) {
    if (!reward.deliveryId.empty() && SavedProgress::Delivered(reward.deliveryId)) {
        ry::Log::Info("ADS: reward " + reward.deliveryId + " was already paid; its repeated delivery pays nothing");
        return;
    }
    ry::Log::Info("User earned Reward ad reward: " + Number(reward.amount));
    // The network's amount is not used: a watched ad pays kRewardCoins. The coins, the quest
    // counter and the delivery are saved together and made durable before anything shows them.
    if (CoinManager* coins = CoinManager::Instance())
        coins->AddCoins(kRewardCoins);
    else
        ry::Log::Error("ADS: no CoinManager: the reward's coins have nowhere to go");
    // The quest counter rises by one per paid reward whatever its amount, and also when no
    // CoinManager was there to take the coins: 4 becomes 5 either way.
    checkQuest7 += 1;
    SavedProgress::SetInt(SavedProgress::CheckQuest(7), checkQuest7);
    // The mark belongs in the same save as the coins: stored apart, a run ending in between could
    // lose the reward or pay it twice.
    if (!reward.deliveryId.empty())
        SavedProgress::MarkDelivered(reward.deliveryId);
    SavedProgress::Save();
    // Without a menu instance there is nothing to refresh, and the saved values stand on their
    // own.
    if (MainMenuControl* menu = MainMenuControl::Instance()) {
        menu->RefreshCoin();
        menu->CheckStatus();
    }
    // Raised last, so subscribers that read the progress see the reward already counted.
    OnUserEarnedRewardEvent.Invoke("OnUserEarnedRewardEvent");
}

void AdsController::ShowRewardedAd() {
    if (rewardedAd)
        rewardedAd->Show();
    else
        ry::Log::Info("Rewarded ad is not ready yet.");
    // Requests the next ad while the shown one is still up. It also runs when there was no ad, so
    // a later call may find one.
    RequestAndLoadRewardedAd();
}

// ---- rewarded interstitial ----

void AdsController::RequestAndLoadRewardedInterstitialAd() {
    ry::Log::Info("Requesting Rewarded Interstitial ad.");
    ry::AdsService* service = ry::Services::Ads();
    if (!service)
        return;
    ry::Ref<AdsController> self(this);
    // Unlike the other two formats, the ad object arrives only with the load result. Until then
    // rewardedInterstitialAd keeps its earlier value, so an ad already held can still be shown.
    service->LoadRewardedInterstitial(rewardedInterstitialAdUnitId, CreateAdRequest(),
                                      [self](std::shared_ptr<ry::Ad> ad, const ry::AdError* error) {
                                          if (AdsController* c = self.Get())
                                              c->OnRewardedInterstitialLoaded(std::move(ad), error);
                                      });
}

void AdsController::OnRewardedInterstitialLoaded(std::shared_ptr<ry::Ad> ad, const ry::AdError* error) {
    // Either sign of failure ends here and leaves an ad held from an earlier load in place. The
    // error may be null when only the ad is missing, hence the empty message.
    if (error || !ad) {
        ry::Log::Info("Rewarded Interstitial ad load failed with error: " + (error ? error->message : std::string()));
        return;
    }
    rewardedInterstitialAd = std::move(ad);
    ry::Log::Info("Rewarded Interstitial ad loaded.");
    // Goes through the member because ad is empty after the move.
    RegisterRewardedInterstitialHandlers(*rewardedInterstitialAd);
}

void AdsController::RegisterRewardedInterstitialHandlers(ry::Ad& ad) {
    ry::Ref<AdsController> self(this);
    ad.handlers.opening = [] { ry::Log::Info("Rewarded Interstitial ad presented."); };
    // Closing and failing to show both drop the ad, so each one is used for a single presentation;
    // the next show logs "not ready" until another request has loaded one. No controller events
    // are raised for this format.
    ad.handlers.closed = [self] {
        ry::Log::Info("Rewarded Interstitial ad dismissed.");
        if (AdsController* c = self.Get())
            c->rewardedInterstitialAd.reset();
    };
    ad.handlers.failedToShow = [self](const ry::AdError& error) {
        ry::Log::Info("Rewarded Interstitial ad failed to present with error: " + error.message);
        if (AdsController* c = self.Get())
            c->rewardedInterstitialAd.reset();
    };
    ad.handlers.paid = [](const ry::AdValue& value) {
        LogPaid("Rewarded Interstitial ad received a paid event.", value);
    };
    ad.handlers.impression = [] { ry::Log::Info("Rewarded Interstitial ad recorded an impression."); };
    // Its reward is only logged (no coins).
    ad.handlers.userEarnedReward = [](const ry::AdReward& reward) {
        ry::Log::Info("Rewarded Interstitial ad Rewarded : " + Number(reward.amount));
    };
}

void AdsController::ShowRewardedInterstitialAd() {
    if (!rewardedInterstitialAd) {
        ry::Log::Info("Rewarded Interstitial ad is not ready yet.");
        return;
    }
    // The pointer stays set here; the closed or failedToShow handler clears it. No follow-up ad is
    // requested.
    rewardedInterstitialAd->Show();
}

}  // namespace game
