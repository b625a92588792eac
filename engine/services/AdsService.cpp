#include "engine/services/AdsService.h"

namespace ry {

void AdsService::LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                          std::function<void(std::shared_ptr<Ad>, const AdError*)> done) {
    std::shared_ptr<Ad> ad = CreateAd(AdFormat::RewardedInterstitial, unitId);
    if (!ad) {
        const AdError error{"no ad could be made for '" + unitId + "'"};
        if (done)
            done(nullptr, &error);
        return;
    }
    // The provider holds the ad while it loads and while a handler of it runs; the handlers hold
    // it only weakly (no cycle). They are cleared once the load has reported, for the caller's own.
    std::weak_ptr<Ad> weak = ad;
    auto finish = std::make_shared<std::function<void(std::shared_ptr<Ad>, const AdError*)>>(std::move(done));
    ad->handlers.loaded = [weak, finish]() {
        std::shared_ptr<Ad> loaded = weak.lock();
        const auto report = finish;  // the handlers (and this lambda's captures) are cleared next
        if (loaded)
            loaded->handlers = {};
        if (*report)
            (*report)(loaded, nullptr);
    };
    ad->handlers.failedToLoad = [weak, finish](const AdError& error) {
        const auto report = finish;
        const AdError copy = error;
        if (std::shared_ptr<Ad> failed = weak.lock())
            failed->handlers = {};
        if (*report)
            (*report)(nullptr, &copy);
    };
    ad->Load(request);
}

}  // namespace ry
