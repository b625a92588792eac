// ServiceCallbacks: provider callbacks waiting for the main thread (internal to engine/services).
// A subsystem that runs them first thing in a frame, before input: a call posted during frame N
// runs at the start of frame N + 1 (or later, when it asks to wait some seconds of unscaled time).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SubsystemOrder.h"

namespace ry {

class ServiceCallbacks : public Subsystem {
public:
    // Runs at the start of the next frame whose unscaled time has reached now + `delaySeconds`.
    void Post(std::function<void()> call, double delaySeconds = 0.0);
    // Runs the calls that are due; calls they post wait for the next run.
    void Run();
    size_t PendingCount() const { return m_queue.size(); }
    void OnPollInput() override { Run(); }
    int Order() const override { return SubsystemOrder::ServiceCallbacks; }

private:
    struct Pending {
        std::function<void()> call;
        double dueAt = 0.0;  // runtime unscaled time
        uint64_t order = 0;  // posting order among calls due together
    };
    std::vector<Pending> m_queue;
    std::vector<Pending> m_due;
    uint64_t m_nextOrder = 0;
};

}  // namespace ry
