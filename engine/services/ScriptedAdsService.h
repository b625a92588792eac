// ScriptedAdsService: the ad provider of headless runs and tests. An ad shown is finished at once,
// watched to its end unless `watchToTheEnd` is off (the player closed it early).
#pragma once

#include "engine/services/LocalAdsService.h"

namespace ry {

class ScriptedAdsService : public LocalAdsService {
public:
    explicit ScriptedAdsService(Settings settings = {}) : LocalAdsService(std::move(settings)) {}

    bool watchToTheEnd = true;

protected:
    void Present(std::shared_ptr<LocalAd> ad) override { Finish(ad, watchToTheEnd); }
};

}  // namespace ry
