// CollisionFlags: which parts of a character controller's capsule touched something during its last
// Move. Bit flags: a move along a wall onto the ground reports Sides | Below.
#pragma once

#include <cstdint>

namespace ry {

enum class CollisionFlags : uint8_t {
    None = 0,
    Sides = 1,  // the round side of the capsule (walls, steps too high, slopes too steep)
    Above = 2,  // the top of the capsule (a ceiling while moving up)
    Below = 4,  // the bottom of the capsule (walkable ground, or any surface it stands on)
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
// True when any bit of `bit` is set in `flags`.
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags bit) {
    return (flags & bit) != CollisionFlags::None;
}

}  // namespace ry
