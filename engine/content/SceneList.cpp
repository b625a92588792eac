// The build list (content/scenes/index.json) and SceneManager's requests.
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace ry {
namespace {

// Scene names in file order, so a position in `scenes` is the build index; `loaded` records that a
// read was tried, not that it worked.
struct BuildList {
    bool loaded = false;
    std::vector<std::string> scenes;
};

BuildList& List() {
    static BuildList list;
    if (!list.loaded) {
        // Set before the read, so a missing or broken file is reported once and leaves its result
        // in place until ReloadBuildList, instead of being read again on each call.
        list.loaded = true;
        list.scenes.clear();
        const std::string file = Resources::PathInContent("scenes/index.json");
        std::ifstream in(file);
        if (!in) {
            Log::Error("CONTENT: cannot read the build list " + file);
            return list;
        }
        try {
            const nlohmann::json j = nlohmann::json::parse(in);
            // A missing "scenes" key or a non-string entry throws into the catch below; names read
            // before the bad entry stay in the list.
            for (const auto& s : j.at("scenes"))
                list.scenes.push_back(s.get<std::string>());
        } catch (const std::exception& e) {
            Log::Error("CONTENT: " + file + ": bad build list: " + e.what());
        }
    }
    return list;
}

bool PlainName(const std::string& name) {
    if (name.empty() || name.size() > 100)
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' '))
            return false;
    return true;
}

}  // namespace

void SceneManager::LoadScene(const std::string& name) {
    Runtime::Current().RequestSceneLoad(name);
}

void SceneManager::LoadScene(int buildIndex) {
    const std::string name = NameOfBuildIndex(buildIndex);
    if (name.empty()) {
        // An empty name is how NameOfBuildIndex reports an index outside the list, so nothing is
        // requested for it.
        Log::Error("CORE: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    Runtime::Current().RequestSceneLoad(name);
}

const Scene& SceneManager::ActiveScene() {
    return Runtime::Current().ActiveScene();
}
int SceneManager::SceneCountInBuildSettings() {
    return static_cast<int>(List().scenes.size());
}

int SceneManager::BuildIndexOf(const std::string& name) {
    const auto& s = List().scenes;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == name)
            return static_cast<int>(i);
    return -1;
}

std::string SceneManager::NameOfBuildIndex(int index) {
    const auto& s = List().scenes;
    if (index < 0 || index >= static_cast<int>(s.size()))
        return {};
    return s[static_cast<size_t>(index)];
}

bool SceneManager::SceneExists(const std::string& name) {
    // Checked before a path is built from the name: "../save" fails on its first '.', so no file
    // outside scenes/ is probed.
    if (!PlainName(name))
        return false;
    if (BuildIndexOf(name) >= 0)
        return true;
    std::ifstream in(Resources::PathInContent("scenes/" + name + ".json"));
    return static_cast<bool>(in);
}

void SceneManager::ReloadBuildList() {
    // Only clears the flag; the next List() call empties the vector and reads the file again.
    List().loaded = false;
}

}  // namespace ry
