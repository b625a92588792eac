// ServiceCallbacks: the queue of provider callbacks waiting for the main thread (internal to
// engine/services). A subsystem that runs them first thing in each frame, before input.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Runtime.h"

namespace ry {

class ServiceCallbacks : public Subsystem {
public:
    void Post(std::function<void()> call) { m_queue.push_back(std::move(call)); }
    // Runs the calls queued so far; calls they queue wait for the next run.
    void Run();
    void OnPollInput() override { Run(); }
    int Order() const override { return -1000; }  // before every input source

private:
    std::vector<std::function<void()>> m_queue;
    std::vector<std::function<void()>> m_running;
};

}  // namespace ry
