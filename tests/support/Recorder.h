// Test helpers: a component that records the order of its hooks into a shared log.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace test {

inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class HookRecorder : public ry::Component {
public:
    static inline std::string nextLabel = "c";  // label of the next recorder created
    std::string label = nextLabel;
    void OnCreate() override { Events().push_back(label + ".create"); }
    void OnEnable() override { Events().push_back(label + ".enable"); }
    void OnStart() override { Events().push_back(label + ".start"); }
    void OnUpdate() override { Events().push_back(label + ".update"); }
    void OnPhysicsStep() override { Events().push_back(label + ".step"); }
    void OnAfterUpdate() override { Events().push_back(label + ".after"); }
    void OnDisable() override { Events().push_back(label + ".disable"); }
    void OnDestroy() override { Events().push_back(label + ".destroy"); }
};

}  // namespace test
