// Enumerations by member name: a game enumeration describes its members once with RY_ENUM_NAMES,
// and the content loader, logs and text forms use that table.
//
//   enum class E_MoveType { E_MT_NONE = -1, E_MT_FORWARD = 0, ... };
//   RY_ENUM_NAMES(E_MoveType, {E_MoveType::E_MT_NONE, "E_MT_NONE"}, {E_MoveType::E_MT_FORWARD, ...});
#pragma once

#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ry {

struct EnumInfo {
    const char* typeName = "";
    std::vector<std::pair<int, std::string_view>> members;

    std::string_view NameOf(int value) const {
        for (const auto& m : members)
            if (m.first == value)
                return m.second;
        return {};
    }
    bool ValueOf(std::string_view name, int& value) const {
        for (const auto& m : members)
            if (m.second == name) {
                value = m.first;
                return true;
            }
        return false;
    }
};

// Specialised for every enumeration that has names (see RY_ENUM_NAMES).
template <class E>
struct EnumTraits {
    static constexpr bool kHasNames = false;
};

template <class E>
std::string_view EnumName(E value) {
    return EnumTraits<E>::Info().NameOf(static_cast<int>(value));
}

}  // namespace ry

#define RY_ENUM_PAIR_HELPER(E) std::pair<E, std::string_view>

// Declares the name table of enumeration E; use it at global scope, with E fully qualified.
#define RY_ENUM_NAMES(E, ...)                                                                    \
    template <>                                                                                  \
    struct ry::EnumTraits<E> {                                                                   \
        static constexpr bool kHasNames = true;                                                  \
        static const ry::EnumInfo& Info() {                                                      \
            static const ry::EnumInfo info = [] {                                                \
                ry::EnumInfo i;                                                                  \
                i.typeName = #E;                                                                 \
                for (const auto& p : std::initializer_list<RY_ENUM_PAIR_HELPER(E)>{__VA_ARGS__}) \
                    i.members.emplace_back(static_cast<int>(p.first), p.second);                 \
                return i;                                                                        \
            }();                                                                                 \
            return info;                                                                         \
        }                                                                                        \
    }
