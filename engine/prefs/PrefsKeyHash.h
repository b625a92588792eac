// Transparent string hash for the preferences table: lookups by std::string_view or a literal
// do not build a temporary std::string.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ry {

struct PrefsKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    size_t operator()(const std::string& key) const noexcept { return std::hash<std::string_view>{}(key); }
    size_t operator()(const char* key) const noexcept { return std::hash<std::string_view>{}(key); }
};

}  // namespace ry
