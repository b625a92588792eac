// Prefab: an object tree template loaded from content/prefabs/<path>.json (or a scene file).
// Instantiate builds live objects from it; its data is parsed once and kept.
#pragma once

#include <memory>
#include <string>

namespace ry {

struct PrefabData;  // the parsed tree (content loader private)

class Prefab {
public:
    Prefab(std::string path, std::string file, std::shared_ptr<const PrefabData> data);
    ~Prefab();
    const std::string& Path() const { return m_path; }  // resource path ("Prefabs/Enemy/EnemySwordsman")
    const std::string& File() const { return m_file; }  // file it came from
    const PrefabData& Data() const { return *m_data; }

private:
    std::string m_path;
    std::string m_file;
    std::shared_ptr<const PrefabData> m_data;
};

}  // namespace ry
