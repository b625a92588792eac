// SandboxAdsService: the ad provider of windowed play. An ad is a short full-screen card with a
// countdown and a close button: an interstitial can be closed at once; a rewarded ad pays its
// reward only when its countdown has run out (closing it earlier pays nothing).
#pragma once

#include "engine/services/LocalAdsService.h"

namespace ry {

class SandboxAdsService : public LocalAdsService {
public:
    static constexpr float kRewardedSeconds = 5.0f;
    static constexpr float kInterstitialSeconds = 3.0f;

    explicit SandboxAdsService(Settings settings = {}) : LocalAdsService(std::move(settings)) {}

protected:
    void Present(std::shared_ptr<LocalAd> ad) override;
};

}  // namespace ry
