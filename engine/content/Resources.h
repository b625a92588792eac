// Resources: content by resource path. The content root defaults to the game's content/ folder
// (RYVANE_CONTENT or --content override it).
//   Resources::Load("Prefabs/Enemy/EnemySwordsman") -> content/prefabs/Prefabs/Enemy/EnemySwordsman.json
// A missing resource returns empty and logs an error naming the path.
#pragma once

#include <string>
#include <string_view>

#include "engine/content/Fields.h"
#include "engine/content/Prefab.h"

namespace ry {

class Resources {
public:
    static const Prefab* Load(const std::string& path);
    static bool Exists(const std::string& path);
    static void SetContentRoot(const std::string& root);
    static const std::string& ContentRoot();
    static std::string PathInContent(const std::string& relative);  // root + "/" + relative
    // A resource path or name that stays inside the content folder: letters, digits, '_', '-',
    // ' ', '.' in '/'-separated parts, never "..", never absolute. Check before touching files.
    static bool IsSafePath(std::string_view path);
    // Drops every cached resource (tests that rewrite content).
    static void ClearCache();
};

template <>
struct ResourceTraits<Prefab> {
    static constexpr bool kIsResource = true;
    static constexpr const char* kScheme = "prefab";
    static const Prefab* Load(const std::string& name) { return Resources::Load(name); }
    static bool Exists(const std::string& name) { return Resources::Exists(name); }
};

}  // namespace ry
