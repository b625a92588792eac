// TextLayout: line breaking and measuring of text in a font, shared by Text and its measuring.
// Lines break at '\n'; with a wrap width they also break after spaces, around East Asian wide
// characters, and inside a word that alone is wider than the line.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace ry {

class Font;

class TextLayout {
public:
    struct Line {
        int begin = 0;       // first codepoint
        int end = 0;         // one past the last codepoint
        float width = 0.0f;  // without trailing spaces
    };

    // wrapWidth <= 0: no wrapping. `lines` is cleared first; empty text has no lines.
    static void BreakLines(const Font& font, const std::vector<uint32_t>& codepoints, float size, float wrapWidth,
                           std::vector<Line>& lines);
    // Width of codepoints [begin, end) with kerning, trailing spaces left out.
    static float MeasureRun(const Font& font, const std::vector<uint32_t>& codepoints, int begin, int end, float size);
    // Size of a text block: widest line by lines x line height x spacing.
    static Vector2 Measure(const Font& font, std::string_view utf8, float size, float wrapWidth, float lineSpacing);
};

}  // namespace ry
