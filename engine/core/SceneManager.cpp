// SceneManager: the build list (content/scenes/index.json) and the requests to load scenes.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/JsonRead.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace ry {
namespace {

// Upper bound on the names taken from index.json; a longer array is refused as a whole, not cut
// short.
constexpr size_t kMaxScenes = 1000;

struct BuildList {
    bool loaded = false;
    std::vector<std::string> scenes;
};

// Reads the build list on first use and hands out the same object afterwards. The loaded flag goes
// up before the file is read, so a missing or malformed index.json is logged once and leaves an
// empty list, instead of being read again on each call.
BuildList& List() {
    static BuildList list;
    if (!list.loaded) {
        list.loaded = true;
        list.scenes.clear();
        const std::string file = Resources::PathInContent("scenes/index.json");
        nlohmann::json j;
        std::string error;
        if (!JsonRead::File(file, j, error)) {
            Log::Error("CONTENT: " + file + ": the build list " + error);
            return list;
        }
        // A document that is not an object gets end() here. The test below runs left to right, so
        // the array and size checks are reached only with a valid iterator.
        const auto scenes = j.is_object() ? j.find("scenes") : j.end();
        if (!j.is_object() || scenes == j.end() || !scenes->is_array() || scenes->size() > kMaxScenes) {
            Log::Error("CONTENT: " + file + ": bad build list: expected {\"scenes\": [names]} with at most " +
                       std::to_string(kMaxScenes) + " names");
            return list;
        }
        for (const auto& s : *scenes) {
            if (!s.is_string()) {
                Log::Error("CONTENT: " + file + ": bad build list: every scene is a name");
                // One bad entry voids the whole list: ["A", 3] gives no scenes rather than just A,
                // so build indexes never come from a partial list.
                list.scenes.clear();
                return list;
            }
            list.scenes.push_back(s.get<std::string>());
        }
    }
    return list;
}

// Accepts 1 to 100 characters, each a letter, digit, underscore, hyphen or space. Dots and slashes
// fail, so a name such as "../x" never becomes part of a file path.
bool PlainName(const std::string& name) {
    if (name.empty() || name.size() > 100)
        return false;
    // The cast matters: isalnum is undefined for a negative char.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' '))
            return false;
    return true;
}

}  // namespace

void SceneManager::LoadScene(const std::string& name) {
    Runtime::Current().RequestSceneLoad(name);
}

// Turns the index into a name first; an empty name means no such index, and then nothing is
// requested and the active scene stays.
void SceneManager::LoadScene(int buildIndex) {
    const std::string name = NameOfBuildIndex(buildIndex);
    if (name.empty()) {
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

// Compares exactly, case included, and the first match wins: in [A, B, A] the name A gives 0.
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

// The name is checked before a path is built from it. A listed name counts as existing without a
// look at its file.
bool SceneManager::SceneExists(const std::string& name) {
    if (!PlainName(name))
        return false;
    if (BuildIndexOf(name) >= 0)
        return true;
    return RegularFile::Exists(Resources::PathInContent("scenes/" + name + ".json"));
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> names;
    for (const std::string& s : List().scenes)
        if (SceneExists(s))
            names.push_back(s);
    std::vector<std::string> others;
    std::error_code ec;
    // With the error code, a missing scenes directory yields an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(Resources::PathInContent("scenes"), ec)) {
        if (entry.path().extension() != ".json" || !entry.is_regular_file(ec))
            continue;
        const std::string name = entry.path().stem().string();
        // index.json is the build list itself, not a scene, and listed names are already in the
        // result.
        if (name != "index" && PlainName(name) && std::find(names.begin(), names.end(), name) == names.end())
            others.push_back(name);
    }
    // Directory order is unspecified, so sorting keeps the result stable.
    std::sort(others.begin(), others.end());
    names.insert(names.end(), others.begin(), others.end());
    return names;
}

std::string SceneManager::NoSuchSceneMessage(const std::string& name) {
    std::string list;
    for (const std::string& s : SceneNames())
        list += (list.empty() ? "" : ", ") + s;
    const std::string what = name.empty() ? "a scene needs a name" : "there is no scene '" + name + "'";
    if (list.empty())
        return what + " (and " + Resources::PathInContent("scenes") + " holds none)";
    return what + " (the scenes are: " + list + ")";
}

// Only lowers the flag; the next call that needs the list reads the file.
void SceneManager::ReloadBuildList() {
    List().loaded = false;
}

}  // namespace ry
