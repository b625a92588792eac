// LocalAdsService: the ad service of this desktop game, standing in for an ad network. Two
// providers share it: SandboxAdsService shows each ad as a short full-screen card; ScriptedAdsService
// finishes each ad at once (headless runs, tests). Initialising and loading take a small delay;
// both can be told to fail (`settings.failing`): loads and shows then fail, so the game's failure
// paths run.
//
// Every callback is posted to the main thread (Services::Post). A rewarded ad watched to its end
// pays one reward with a new delivery identifier (twice, with the same identifier, when
// `settings.deliverRewardsTwice` plays a network that retries), then closes.
#pragma once

#include <memory>
#include <string>

#include "engine/services/AdsService.h"

namespace ry {

class LocalAd;

class LocalAdsService : public AdsService {
public:
    struct Settings {
        double initializeDelay = 0.25;  // seconds of unscaled time
        double loadDelay = 0.5;
        bool failing = false;
        bool deliverRewardsTwice = false;
        double rewardAmount = 10.0;
        std::string rewardType = "coins";
    };

    explicit LocalAdsService(Settings settings);
    ~LocalAdsService() override;

    void Initialize(std::function<void()> onComplete) override;
    bool IsInitialized() const override { return m_core->initialized; }
    std::shared_ptr<Ad> CreateAd(AdFormat format, const std::string& unitId) override;

    Settings& GetSettings() { return m_core->settings; }
    int AdsShown() const { return m_core->shown; }

protected:
    friend class LocalAd;
    // Shows `ad` to the player; the provider calls Reward(ad) when it has been watched to its end
    // and Dismiss(ad) when it is gone (Finish does both).
    virtual void Present(std::shared_ptr<LocalAd> ad) = 0;
    void Reward(const std::shared_ptr<LocalAd>& ad);
    void Dismiss(const std::shared_ptr<LocalAd>& ad);
    void Finish(const std::shared_ptr<LocalAd>& ad, bool watchedToTheEnd);

    // What the ads share with the service (they may outlive it).
    struct Core {
        Settings settings;
        LocalAdsService* service = nullptr;  // null once the service is gone
        bool initialized = false;
        bool initializing = false;
        int shown = 0;
    };
    std::shared_ptr<Core> m_core;
};

class LocalAd : public Ad, public std::enable_shared_from_this<LocalAd> {
public:
    LocalAd(AdFormat format, std::string unitId, std::weak_ptr<LocalAdsService::Core> core)
        : Ad(format, std::move(unitId)), m_core(std::move(core)) {}

    void Load(const AdRequest& request) override;
    bool IsLoaded() const override { return m_loaded && !m_shown && !m_destroyed; }
    void Show() override;
    void Destroy() override;
    bool IsDestroyed() const { return m_destroyed; }

    // Posts one of the ad's handlers with its arguments (skipped once the ad is destroyed). The
    // handler is copied before it runs, so it may replace the ad's handlers.
    template <class Member, class... Args>
    void Post(Member member, Args... args);

private:
    friend class LocalAdsService;
    std::weak_ptr<LocalAdsService::Core> m_core;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_shown = false;
    bool m_destroyed = false;
};

}  // namespace ry
