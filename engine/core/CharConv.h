// CharConv: floats to text and back, shortest round-trip and locale-free, like std::to_chars /
// std::from_chars. g++ 12's library has the float overloads; the libc++ 13 of the web build
// (emscripten) has only the integer ones, so there the portable forms below stand in. Both forms
// are compiled everywhere, so the tests compare them on the desktop.
//
//   char buf[32];
//   const std::to_chars_result r = ry::FloatToChars(buf, buf + sizeof(buf), 0.1f);  // "0.1"
//   float f = 0.0f;
//   ry::FloatFromChars(buf, r.ptr, f);
#pragma once

#include <charconv>

namespace ry {

// The standard library's float conversions when it has them, else the portable ones.
std::to_chars_result FloatToChars(char* first, char* last, float value);
std::to_chars_result DoubleToChars(char* first, char* last, double value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);

namespace detail {
// Shortest "%g" text that reads back as the same float (9 significant digits always do).
std::to_chars_result FloatToCharsPortable(char* first, char* last, float value);
// The same for doubles (17 significant digits always read back).
std::to_chars_result DoubleToCharsPortable(char* first, char* last, double value);
// Accepts what std::from_chars accepts in its general format (no leading '+' or blank, no hex);
// an out-of-range number leaves the value alone and reports result_out_of_range.
std::from_chars_result FloatFromCharsPortable(const char* first, const char* last, float& value);
// Whether FloatToChars / FloatFromChars use the standard library on this build.
bool HasStdFloatCharConv();
}  // namespace detail

}  // namespace ry
