// Key codes of the input layer. Letters are their lower-case ASCII code ('a' = 97 ... 'z' = 122),
// digits their ASCII code ('0' = 48 ... '9' = 57), the space bar 32; keys without a character have
// the named codes below (256 and up). Every code lies in 0 .. Key::kCount - 1.
#pragma once

#include <bitset>

namespace ry {

namespace Key {

inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Delete = 127;

inline constexpr int UpArrow = 256;
inline constexpr int DownArrow = 257;
inline constexpr int RightArrow = 258;
inline constexpr int LeftArrow = 259;
inline constexpr int Insert = 260;
inline constexpr int Home = 261;
inline constexpr int End = 262;
inline constexpr int PageUp = 263;
inline constexpr int PageDown = 264;

inline constexpr int F1 = 265;  // F2 .. F12 follow: F1 + n - 1
inline constexpr int F11 = F1 + 10;
inline constexpr int F12 = F1 + 11;

inline constexpr int LeftShift = 280;
inline constexpr int RightShift = 281;
inline constexpr int LeftControl = 282;
inline constexpr int RightControl = 283;
inline constexpr int LeftAlt = 284;
inline constexpr int RightAlt = 285;

inline constexpr int kCount = 512;

constexpr bool IsValid(int code) {
    return code >= 0 && code < kCount;
}

}  // namespace Key

// One bit per key code.
using KeySet = std::bitset<Key::kCount>;

}  // namespace ry
