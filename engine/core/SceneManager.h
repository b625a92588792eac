// SceneManager: loading scenes by name or build index. The build list lives in
// content/scenes/index.json. Loads requested during a frame take effect at its end, replacing the
// loaded scene; objects marked with DontDestroyOnLoad survive.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace ry {

class SceneManager {
public:
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static const Scene& ActiveScene();
    static int SceneCountInBuildSettings();
    static int BuildIndexOf(const std::string& name);  // -1 when not in the build list
    static std::string NameOfBuildIndex(int index);    // "" when out of range
    static bool SceneExists(const std::string& name);  // in the build list or as a file
    // Every scene that can be loaded: the build list's scenes in order, then the other scene files
    // of content/scenes/ by name (for messages that name what exists).
    static std::vector<std::string> SceneNames();
    // "there is no scene 'X' (the scenes are: A, B)": what a load of an unknown name reports.
    static std::string NoSuchSceneMessage(const std::string& name);
    // Reloads the build list (tests point the content root elsewhere).
    static void ReloadBuildList();
};

}  // namespace ry
