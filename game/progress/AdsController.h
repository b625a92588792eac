// AdsController: the game's side of the ad network. It initialises the service, keeps one
// interstitial and one rewarded ad loaded, shows an interstitial when a level is started from a
// level button and a rewarded ad when the menu's ad button is pressed, and pays 500 coins for each
// rewarded ad watched to its reward (which also counts for quest 7). Rewarded interstitials can be
// loaded and shown too; nothing in the game asks for them. Every step is logged, and scene events
// report the ads' life cycle. One controller lives for the whole run (a later one removes itself).
//
// A reward is credited once per delivery identifier and saved durably before it is reported: a
// delivery the network repeats pays nothing more.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/AdsService.h"
#include "game/progress/SceneEvent.h"

namespace game {

class AdsController : public ry::Component {
public:
    static constexpr int kRewardCoins = 500;

    static AdsController* Instance() { return s_Instance.Get(); }

    // Settings of the published application.
    std::string interstitialAdUnitId = "sandbox-interstitial";
    std::string rewardedAdUnitId = "sandbox-rewarded";
    std::string rewardedInterstitialAdUnitId = "sandbox-rewarded-interstitial";
    std::string keyword = "sword-fighting game";

    std::shared_ptr<ry::Ad> interstitialAd;
    std::shared_ptr<ry::Ad> rewardedAd;
    std::shared_ptr<ry::Ad> rewardedInterstitialAd;

    SceneEvent OnAdLoadedEvent;
    SceneEvent OnAdFailedToLoadEvent;
    SceneEvent OnAdOpeningEvent;
    SceneEvent OnAdFailedToShowEvent;
    SceneEvent OnUserEarnedRewardEvent;
    SceneEvent OnAdClosedEvent;

    int checkQuest7 = 0;  // copy of "CheckQuest7"

    AdsController();

    template <class F>
    void Fields(F& f) {
        f("interstitialAdUnitId", interstitialAdUnitId);
        f("rewardedAdUnitId", rewardedAdUnitId);
        f("rewardedInterstitialAdUnitId", rewardedInterstitialAdUnitId);
        f("keyword", keyword);
        f("OnAdLoadedEvent", OnAdLoadedEvent);
        f("OnAdFailedToLoadEvent", OnAdFailedToLoadEvent);
        f("OnAdOpeningEvent", OnAdOpeningEvent);
        f("OnAdFailedToShowEvent", OnAdFailedToShowEvent);
        f("OnUserEarnedRewardEvent", OnUserEarnedRewardEvent);
        f("OnAdClosedEvent", OnAdClosedEvent);
    }

    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowRewardedAd();
    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "AdsController"; }

private:
    ry::AdRequest CreateAdRequest() const;
    void OnInitialized();
    void OnRewardEarned(const ry::AdReward& reward);
    void RegisterInterstitialHandlers(ry::Ad& ad);
    void RegisterRewardedHandlers(ry::Ad& ad);
    void RegisterRewardedInterstitialHandlers(ry::Ad& ad);
    void OnRewardedInterstitialLoaded(std::shared_ptr<ry::Ad> ad, const ry::AdError* error);

    static inline ry::Ref<AdsController> s_Instance;
    bool m_Duplicate = false;  // a later controller that removes itself
};

}  // namespace game
