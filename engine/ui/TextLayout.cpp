/*
 * Splits codepoints into lines and measures them. BreakLines fills each line greedily in one
 * forward pass and records it as a half-open index range with its width. Measure decodes a string
 * and runs the same pass, so a measured size follows the same breaking rules as a drawn text.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace ry {
namespace {

// The no-break space U+00A0 is not in the list, so it holds its neighbours on one line.
bool IsBreakingSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000u || (cp >= 0x2000u && cp <= 0x200Bu);
}

}  // namespace

// Trailing spaces do not count, so a run of nothing but spaces measures 0.
float TextLayout::MeasureRun(const Font& font, const std::vector<uint32_t>& cps, int begin, int end, float size) {
    while (end > begin && IsBreakingSpace(cps[static_cast<size_t>(end - 1)]))
        --end;
    float pen = 0.0f;
    for (int i = begin; i < end; ++i) {
        const uint32_t cp = cps[static_cast<size_t>(i)];
        if (i > begin)
            pen += font.Kerning(cps[static_cast<size_t>(i - 1)], cp, size);
        pen += font.Advance(cp, size);
    }
    return pen;
}

void TextLayout::BreakLines(const Font& font, const std::vector<uint32_t>& cps, float size, float wrapWidth,
                            std::vector<Line>& lines) {
    lines.clear();
    const int n = static_cast<int>(cps.size());
    if (n == 0)
        return;
    const bool wrap = wrapWidth > 0.0f;
    auto emit = [&](int begin, int end) { lines.push_back({begin, end, MeasureRun(font, cps, begin, end, size)}); };

    int lineStart = 0;
    int lastBreak = -1;  // where the current line may end (the next line's first codepoint)
    float pen = 0.0f;
    int i = 0;
    while (i < n) {
        const uint32_t cp = cps[static_cast<size_t>(i)];
        if (cp == '\n') {
            emit(lineStart, i);
            lineStart = i + 1;
            lastBreak = -1;
            pen = 0.0f;
            ++i;
            continue;
        }
        const float advance =
            font.Advance(cp, size) + (i > lineStart ? font.Kerning(cps[static_cast<size_t>(i - 1)], cp, size) : 0.0f);
        const bool space = IsBreakingSpace(cp);
        // Requiring i > lineStart gives every line at least one character; without it, a character
        // wider than wrapWidth would loop here forever. Spaces never force a break and may hang
        // over the edge.
        if (wrap && !space && i > lineStart && pen + advance > wrapWidth) {
            // With "ab cd", 10 units per character, no kerning and a width of 45, the "d" would
            // reach 50. The line ends at index 3, after the space, with width 20, and "c" is
            // measured again as the start of the next. Without a break chance, the word is cut at
            // i.
            int breakAt = lastBreak > lineStart ? lastBreak : i;
            if (Font::IsWide(cp))
                breakAt = i;  // a wide character may always start a line
            emit(lineStart, breakAt);
            lineStart = breakAt;
            // Re-measure what moved to the new line and find its own break chances.
            lastBreak = -1;
            pen = 0.0f;
            for (int j = lineStart; j < i; ++j) {
                const uint32_t c = cps[static_cast<size_t>(j)];
                if (j > lineStart)
                    pen += font.Kerning(cps[static_cast<size_t>(j - 1)], c, size);
                pen += font.Advance(c, size);
                if (IsBreakingSpace(c) || Font::IsWide(c))
                    lastBreak = j + 1;
            }
            continue;  // this codepoint again, now on the new line
        }
        pen += advance;
        if (space || Font::IsWide(cp))
            lastBreak = i + 1;
        ++i;
    }
    // Runs even when nothing follows the last '\n', so "a\n" gives two lines, the second empty.
    emit(lineStart, n);
}

Vector2 TextLayout::Measure(const Font& font, std::string_view utf8, float size, float wrapWidth, float lineSpacing) {
    std::vector<uint32_t> cps;
    Utf8::Decode(utf8, cps);
    std::vector<Line> lines;
    BreakLines(font, cps, size, wrapWidth, lines);
    float width = 0.0f;
    // An empty string has no lines and measures 0 by 0.
    for (const Line& l : lines)
        width = std::max(width, l.width);
    return {width, static_cast<float>(lines.size()) * font.LineHeight(size) * lineSpacing};
}

}  // namespace ry
