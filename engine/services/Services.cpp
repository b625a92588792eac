/*
 * Keeps posted callbacks in a queue until they are due on the runtime's unscaled clock, and gives
 * static access to the current runtime's services. Post adds to the queue through the callbacks
 * subsystem; Run moves the due calls out, then calls them.
 */
#include "engine/services/Services.h"

#include <algorithm>
#include <memory>

#include "engine/services/FixedClock.h"
#include "engine/services/ServiceCallbacks.h"

namespace ry {

void ServiceCallbacks::Post(std::function<void()> call, double delaySeconds) {
    const double now = Runtime::HasCurrent() ? Runtime::Current().GetClock().unscaledTime : 0.0;
    // Negative delays count as 0. Posted at 10.0 with a delay of 0.5, a call is due at 10.5 and
    // waits for the first Run from then on.
    m_queue.push_back({std::move(call), now + std::max(0.0, delaySeconds), m_nextOrder++});
}

void ServiceCallbacks::Run() {
    const double now = Runtime::HasCurrent() ? Runtime::Current().GetClock().unscaledTime : 0.0;
    m_due.clear();
    for (size_t i = 0; i < m_queue.size();) {
        if (m_queue[i].dueAt <= now + 1e-9) {
            m_due.push_back(std::move(m_queue[i]));
            m_queue.erase(m_queue.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    // Posting order wins over due time: a call posted first with 0.2 seconds runs before a later
    // one with 0.1 when the same Run finds both due.
    std::sort(m_due.begin(), m_due.end(), [](const Pending& a, const Pending& b) { return a.order < b.order; });
    // Moved out first: a call may post again (it then waits for the next run).
    std::vector<Pending> due = std::move(m_due);
    m_due.clear();
    for (Pending& p : due)
        if (p.call)
            p.call();
}

// Without a provided clock, the first call registers a FixedClock with the runtime, so later calls
// share it.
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

void Services::Post(std::function<void()> call, double delaySeconds) {
    Runtime::Current().GetSubsystem<ServiceCallbacks>().Post(std::move(call), delaySeconds);
}

void Services::RunPosted() {
    if (ServiceCallbacks* callbacks = Runtime::Current().FindSubsystem<ServiceCallbacks>())
        callbacks->Run();
}

}  // namespace ry
