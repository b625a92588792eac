// LevelManager: one per level scene; Instance is the one created last. Its names are designer
// notes that nothing reads.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class LevelManager : public ry::Component {
public:
    static LevelManager* Instance() { return s_Instance.Get(); }

    std::string LevelName;
    std::string nextLevelName;

    template <class F>
    void Fields(F& f) {
        f("LevelName", LevelName);
        f("nextLevelName", nextLevelName);
    }

    void OnCreate() override { s_Instance = ry::Ref<LevelManager>(this); }
    const char* TypeName() const override { return "LevelManager"; }

private:
    static inline ry::Ref<LevelManager> s_Instance;
};

}  // namespace game
