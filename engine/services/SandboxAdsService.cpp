/*
 * Shows a local ad as an overlay card whose tick drives a countdown and whose button dismisses the
 * ad. Tick and button share a small state, so closing stops the countdown, and both reach the
 * service through a weak reference because the card may outlive it.
 */
#include "engine/services/SandboxAdsService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/services/SandboxOverlay.h"

namespace ry {
namespace {

// Rounds up, so 4.2 seconds left reads 5 and the count never shows 0 while time remains; at 0 or
// below the closing text takes over.
std::string Countdown(bool rewarded, float left) {
    char buffer[96];
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, left)));
    if (left > 0.0f)
        std::snprintf(buffer, sizeof buffer,
                      rewarded ? "Watch to the end for your reward: %d" : "Your game continues in %d", seconds);
    else
        std::snprintf(buffer, sizeof buffer, "%s",
                      rewarded ? "Reward earned! Close the ad to go on." : "Thanks for watching");
    return buffer;
}

}  // namespace

void SandboxAdsService::Present(std::shared_ptr<LocalAd> ad) {
    const bool rewarded = ad->Format() != AdFormat::Interstitial;
    const float length = rewarded ? kRewardedSeconds : kInterstitialSeconds;
    SandboxOverlay* card = SandboxOverlay::Open("SandboxAd", rewarded ? "Sandbox ad - rewarded" : "Sandbox ad",
                                                Countdown(rewarded, length));
    struct State {
        float left = 0.0f;
        bool closed = false;
    };
    auto state = std::make_shared<State>();
    state->left = length;
    // Held weakly so that the card does not prolong the core's life; both callbacks lock it and
    // check the service pointer before the cast.
    std::weak_ptr<Core> core = m_core;
    Ref<SandboxOverlay> cardRef(card);
    // The reward is earned the moment the countdown runs out, not before.
    card->onTick = [state, cardRef, rewarded, core, ad](float dt) {
        // Once the time left has reached 0, later ticks stop here, so Reward is called at most
        // once per card.
        if (state->left <= 0.0f || state->closed)
            return;
        state->left -= dt;
        if (SandboxOverlay* c = cardRef.Get())
            c->SetBody(Countdown(rewarded, state->left));
        if (state->left <= 0.0f)
            if (std::shared_ptr<Core> alive = core.lock(); alive && alive->service)
                static_cast<SandboxAdsService*>(alive->service)->Reward(ad);
    };
    card->AddButton("Close", [state, cardRef, core, ad] {
        if (state->closed)
            return;
        // Set before the card closes, so a second press cannot dismiss the ad twice.
        state->closed = true;
        if (SandboxOverlay* c = cardRef.Get())
            c->Close();
        if (std::shared_ptr<Core> alive = core.lock(); alive && alive->service)
            static_cast<SandboxAdsService*>(alive->service)->Dismiss(ad);
    });
}

}  // namespace ry
