#include "engine/services/Services.h"

#include <memory>

#include "engine/services/FixedClock.h"
#include "engine/services/ServiceCallbacks.h"

namespace ry {

void ServiceCallbacks::Run() {
    m_running.clear();
    m_running.swap(m_queue);
    for (std::function<void()>& call : m_running)
        if (call)
            call();
    m_running.clear();
}

Clock& Services::WallClock() {
    Runtime& rt = Runtime::Current();
    if (Clock* clock = rt.GetService<Clock>())
        return *clock;
    return rt.ProvideService<Clock>(std::make_unique<FixedClock>());
}

AdsService* Services::Ads() {
    return Runtime::Current().GetService<AdsService>();
}

PurchaseService* Services::Purchases() {
    return Runtime::Current().GetService<PurchaseService>();
}

void Services::Post(std::function<void()> call) {
    Runtime::Current().GetSubsystem<ServiceCallbacks>().Post(std::move(call));
}

void Services::RunPosted() {
    if (ServiceCallbacks* callbacks = Runtime::Current().FindSubsystem<ServiceCallbacks>())
        callbacks->Run();
}

}  // namespace ry
