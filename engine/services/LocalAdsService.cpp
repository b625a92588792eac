/*
 * Plays an ad's life as posted calls: Load marks it loaded after a delay, Show posts the opening
 * events and then hands the ad to the provider's Present, and the provider ends it through Finish,
 * or Reward and Dismiss. Service and ads share a Core, whose service pointer is cleared when the
 * service goes. Posted calls hold shared pointers to what they use and check the state again when
 * they run, because the ad may have been destroyed or the service may have gone in between.
 */
#include "engine/services/LocalAdsService.h"

#include "engine/services/PurchaseLedger.h"
#include "engine/services/Services.h"

namespace ry {

// Takes a pointer to a member of Handlers and looks the handler up at delivery, so one set after
// this call still runs. The body is not in the header, so new argument types must be used from
// this file.
template <class Member, class... Args>
void LocalAd::Post(Member member, Args... args) {
    std::shared_ptr<LocalAd> self = shared_from_this();
    Services::Post([self, member, args...] {
        if (self->m_destroyed)
            return;
        const auto handler = self->handlers.*member;
        if (handler)
            handler(args...);
    });
}

LocalAdsService::LocalAdsService(Settings settings) : m_core(std::make_shared<Core>()) {
    m_core->settings = std::move(settings);
    m_core->service = this;
}

LocalAdsService::~LocalAdsService() {
    m_core->service = nullptr;
}

void LocalAdsService::Initialize(std::function<void()> onComplete) {
    std::shared_ptr<Core> core = m_core;
    // A call made while an earlier one is still waiting posts its own completion too, after its
    // own delay.
    if (core->initialized) {
        Services::Post(std::move(onComplete));
        return;
    }
    core->initializing = true;
    Services::Post(
        [core, onComplete] {
            core->initialized = true;
            core->initializing = false;
            if (onComplete)
                onComplete();
        },
        core->settings.initializeDelay);
}

std::shared_ptr<Ad> LocalAdsService::CreateAd(AdFormat format, const std::string& unitId) {
    return std::make_shared<LocalAd>(format, unitId, m_core);
}

void LocalAd::Load(const AdRequest&) {
    std::shared_ptr<LocalAdsService::Core> core = m_core.lock();
    // m_loaded stays true after a show, so a shown ad cannot be loaded again; the next one needs a
    // new CreateAd.
    if (!core || m_destroyed || m_loading || m_loaded)
        return;
    m_loading = true;
    std::shared_ptr<LocalAd> self = shared_from_this();
    Services::Post(
        [self, core] {
            // Cleared before the handlers run, so a failedToLoad handler can call Load again at
            // once.
            self->m_loading = false;
            if (self->m_destroyed)
                return;
            // Both are read when the delay ends, not when Load was called. With the default delays
            // an ad loaded right after Initialize finds the service ready, as initialising takes
            // 0.25 s and loading 0.5 s.
            if (core->settings.failing || !core->initialized) {
                const AdError error{core->settings.failing ? "No fill (the sandbox is set to fail)"
                                                           : "The ad service is not initialised"};
                const auto handler = self->handlers.failedToLoad;
                if (handler)
                    handler(error);
                return;
            }
            self->m_loaded = true;
            const auto handler = self->handlers.loaded;
            if (handler)
                handler();
        },
        core->settings.loadDelay);
}

void LocalAd::Show() {
    std::shared_ptr<LocalAdsService::Core> core = m_core.lock();
    if (m_destroyed)
        return;
    if (!core || !core->service || core->settings.failing || !IsLoaded()) {
        // m_shown is tested before the last case because a shown ad also fails IsLoaded and would
        // be reported as not loaded yet.
        const char* why = !core || !core->service  ? "The ad service is gone"
                          : core->settings.failing ? "The ad could not be shown (the sandbox is set to fail)"
                          : m_shown                ? "The ad has already been shown"
                                                   : "The ad is not loaded yet";
        Post(&Handlers::failedToShow, AdError{why});
        return;
    }
    // Set before anything is posted, so a second Show fails instead of presenting the ad twice.
    m_shown = true;
    ++core->shown;
    Post(&Handlers::opening);
    Post(&Handlers::impression);
    Post(&Handlers::paid, AdValue{"USD", 1500});
    std::shared_ptr<LocalAd> self = shared_from_this();
    // Presented on the main thread, after the opening handlers.
    Services::Post([self, core] {
        if (core->service && !self->m_destroyed)
            core->service->Present(self);
    });
}

void LocalAd::Destroy() {
    m_destroyed = true;
}

void LocalAdsService::Reward(const std::shared_ptr<LocalAd>& ad) {
    if (!ad || ad->Format() == AdFormat::Interstitial)
        return;
    // One identifier serves both deliveries, so a receiver can recognise the second as a repeat.
    const AdReward reward{m_core->settings.rewardType, m_core->settings.rewardAmount, NewDeliveryId("reward")};
    ad->Post(&Ad::Handlers::userEarnedReward, reward);
    if (m_core->settings.deliverRewardsTwice)
        ad->Post(&Ad::Handlers::userEarnedReward, reward);
}

void LocalAdsService::Dismiss(const std::shared_ptr<LocalAd>& ad) {
    if (ad)
        ad->Post(&Ad::Handlers::closed);
}

void LocalAdsService::Finish(const std::shared_ptr<LocalAd>& ad, bool watchedToTheEnd) {
    // The reward is posted ahead of closed. A reward handler that destroys the ad keeps closed
    // from arriving.
    if (watchedToTheEnd)
        Reward(ad);
    Dismiss(ad);
}

}  // namespace ry
