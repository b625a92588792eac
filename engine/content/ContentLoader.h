// ContentLoader: builds live object trees from scene and prefab files.
//
// An object: name, tag, layer, active, position, rotation (Euler degrees or [x, y, z, w]), scale,
// components, children; or "prefab": "Prefabs/..." to place a copy of a prefab, with the same keys
// overriding its root (components of a type the prefab already has update that component's fields).
// A component entry: "type" and its designer fields. References ("@Path/To/Object") are resolved
// after the whole tree is built, relative to the scene or prefab root.
//
// Every content error names the file, the object path and the field; a tree with errors is not
// woken up and is destroyed again, so a broken scene never starts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace ry {

class Prefab;

struct ContentError {
    std::string file;
    std::string objectPath;
    std::string field;
    std::string message;
    std::string Text() const;  // "file: object 'path', field 'x': message"
};

class ContentLoader {
public:
    // Loads content/scenes/<name>.json into the current runtime's active scene.
    static bool LoadScene(const std::string& name, std::vector<ContentError>& errors);
    // Parses a file (scene or prefab) and checks it without building (tools, tests).
    static bool ValidateFile(const std::string& file, std::vector<ContentError>& errors);
    // Builds a prefab instance; null on errors (logged).
    static GameObject* InstantiatePrefab(const Prefab& prefab, const Vector3* position, const Quaternion* rotation,
                                         Transform* parent, std::vector<ContentError>* errors = nullptr);
    // Builds objects from JSON text (tests): the tree of one object, or a scene {"objects": [...]}.
    static GameObject* InstantiateText(const std::string& jsonText, const std::string& fileLabel,
                                       std::vector<ContentError>& errors);
};

}  // namespace ry
