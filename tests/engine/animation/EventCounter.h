// EventCounter: a test component that offers the operations the test clips call and records
// every call in order; an optional hook runs inside a call (to test players changed by events).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace animtest {

class EventCounter : public ry::Component {
public:
    EventCounter() {
        Invocable("Swoosh", &EventCounter::Swoosh);
        Invocable("Start", &EventCounter::Start);
        Invocable("Quarter", &EventCounter::Quarter);
        Invocable("Half", &EventCounter::Half);
        Invocable("End", &EventCounter::End);
    }

    std::vector<std::string> calls;
    std::function<void(const std::string&)> onCall;

    int Count(const std::string& name) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c == name ? 1 : 0;
        return n;
    }

private:
    void Record(const std::string& name) {
        calls.push_back(name);
        if (onCall)
            onCall(name);
    }
    void Swoosh() { Record("Swoosh"); }
    void Start() { Record("Start"); }
    void Quarter() { Record("Quarter"); }
    void Half() { Record("Half"); }
    void End() { Record("End"); }
};

}  // namespace animtest
