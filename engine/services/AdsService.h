// AdsService: the ad network the game shows interstitial and rewarded ads through.
//
// The game asks the service to initialise, makes one Ad object per ad it wants (for an ad-unit
// identifier), gives it handlers, loads it with a request and shows it. Every handler runs on the
// game's main thread between frames (providers post them through Services::Post), never inside a
// call the game makes.
//
// A reward carries a delivery identifier, unique per reward the network pays: a provider that
// retries a delivery sends the same identifier again, so the game credits each identifier once.
//
// Providers (chosen by the program through Runtime::ProvideService<AdsService>): SandboxAdsService
// shows a short full-screen ad card (windowed play); ScriptedAdsService answers at once or as a
// test tells it (headless runs).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ry {

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial };

struct AdError {
    std::string message;
};

// What an impression paid the publisher.
struct AdValue {
    std::string currencyCode;
    int64_t value = 0;  // in millionths of the currency unit
};

struct AdReward {
    std::string type;
    double amount = 0.0;
    std::string deliveryId;  // the same for every delivery of one reward
};

struct AdRequest {
    std::vector<std::string> keywords;
};

// One ad: made for an ad unit, given handlers, loaded with a request, shown once.
class Ad {
public:
    struct Handlers {
        std::function<void()> loaded;
        std::function<void(const AdError&)> failedToLoad;
        std::function<void()> opening;  // the ad covers the game (a rewarded interstitial: presented)
        std::function<void()> closed;   // the ad is gone (a rewarded interstitial: dismissed)
        std::function<void()> impression;
        std::function<void(const AdError&)> failedToShow;
        std::function<void(const AdValue&)> paid;
        std::function<void(const AdReward&)> userEarnedReward;
    };

    Ad(AdFormat format, std::string unitId) : m_format(format), m_unitId(std::move(unitId)) {}
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdFormat Format() const { return m_format; }
    const std::string& UnitId() const { return m_unitId; }

    Handlers handlers;

    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the ad; an ad that is not loaded (or already shown) reports failedToShow.
    virtual void Show() = 0;
    // Drops the ad: no handler of it runs any more.
    virtual void Destroy() = 0;

private:
    AdFormat m_format;
    std::string m_unitId;
};

class AdsService {
public:
    virtual ~AdsService() = default;

    // Starts the service; `onComplete` runs once it is ready.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual bool IsInitialized() const = 0;
    // A new, unloaded ad of `format` for the ad unit.
    virtual std::shared_ptr<Ad> CreateAd(AdFormat format, const std::string& unitId) = 0;

    // Rewarded interstitials load with a completion callback that hands over the loaded ad, or
    // null and an error. The ad's own handlers are the caller's to set once it has it.
    void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                  std::function<void(std::shared_ptr<Ad>, const AdError*)> done);
};

}  // namespace ry
