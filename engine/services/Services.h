// Services: how the game reaches the platform services of the running runtime.
//
//   ry::Services::WallClock().Now()      the wall clock (a FixedClock when the program chose none)
//   ry::Services::Ads()                  the ad network, or null when the program provides none
//   ry::Services::Purchases()            the store, or null
//   ry::Services::Post(fn, delay)        runs fn on the main thread at the start of a later frame
//
// The program picks the providers with Runtime::ProvideService<Interface>(provider).
#pragma once

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/services/AdsService.h"
#include "engine/services/Clock.h"
#include "engine/services/PurchaseService.h"

namespace ry {

class Services {
public:
    static Clock& WallClock();
    static AdsService* Ads();
    static PurchaseService* Purchases();
    // Queues a call for the start of the next frame (before input) at which `delaySeconds` of
    // unscaled time have passed: providers deliver their callbacks this way, so the game never
    // sees one in the middle of its own frame.
    static void Post(std::function<void()> call, double delaySeconds = 0.0);
    // Runs what is queued now (tests between frames; the runtime does it each frame).
    static void RunPosted();
};

}  // namespace ry
