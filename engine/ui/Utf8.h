// Utf8: decoding of UTF-8 text into codepoints for the UI's text layout.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ry {

class Utf8 {
public:
    static constexpr uint32_t kReplacement = 0xFFFDu;
    // Appends the codepoints of `text` to `out` (cleared first). Malformed sequences, overlong forms,
    // surrogates and values past U+10FFFF become U+FFFD, one per bad byte; returns false if there were any.
    static bool Decode(std::string_view text, std::vector<uint32_t>& out);
    // Characters (codepoints) in `text`, counting each malformed byte as one, as Decode does.
    static int Length(std::string_view text);
    // The first `count` characters of `text` (a text revealed letter by letter never cuts a
    // character in half); the whole text when it is shorter.
    static std::string_view Prefix(std::string_view text, int count);
};

}  // namespace ry
