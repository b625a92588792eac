// Scene: a loaded scene's name and place in the build list. Scenes come from
// content/scenes/NAME.json; SceneManager (beside this file, and included with it) loads them.
#pragma once

#include <string>

namespace ry {

class Scene {
public:
    Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}
    const std::string& Name() const { return m_name; }
    int BuildIndex() const { return m_buildIndex; }

private:
    std::string m_name;
    int m_buildIndex = -1;
};

}  // namespace ry

// Whoever names scenes usually loads them too.
#include "engine/core/SceneManager.h"
