/*
 * Lays a string out into cached glyph rectangles and emits them as textured quads. Setters only
 * mark the layout dirty and note a UI change; BuildQuads does the work, calling Rebuild when the
 * cache no longer matches its inputs. Rebuild decodes, breaks lines and places glyphs in local
 * units with y upwards, and BuildQuads then maps them to the window. Decoded codepoints have their
 * own flag, so a new size, alignment or rectangle does not decode the text again.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace ry {
namespace {
constexpr float kMinFontSize = 1.0f;
constexpr float kMaxFontSize = 512.0f;
}  // namespace

void Text::OnCreate() {
    // Phrased as "not inside the range" so that NaN is rejected as well.
    if (!(m_fontSize >= kMinFontSize && m_fontSize <= kMaxFontSize)) {
        Log::Error("UI: text '" + GetTransform().Path() + "': fontSize must be 1..512; using 24");
        m_fontSize = 24.0f;
    }
    if (!(m_lineSpacing > 0.0f)) {
        Log::Error("UI: text '" + GetTransform().Path() + "': lineSpacing must be positive; using 1");
        m_lineSpacing = 1.0f;
    }
    // Decoded here only to report bad bytes once; the layout decodes into its own buffer later.
    std::vector<uint32_t> scratch;
    if (!Utf8::Decode(m_text, scratch))
        Log::Error("UI: text '" + GetTransform().Path() + "' is not valid UTF-8; bad bytes show as U+FFFD");
    m_dirty = true;
    m_decoded = false;
    TakeRoom();  // with the text's object, not at its first layout
}

// Compares against the byte length, which is enough because a character takes at least one byte in
// UTF-8. The minimum of 1 makes an empty text reserve its room too.
void Text::TakeRoom() {
    // Room for a text twice as long (at least 32 characters): counters and timers grow a digit at
    // a time, and changing them then lays out again without allocating.
    if (m_codepoints.capacity() >= std::max<size_t>(m_text.size(), 1))
        return;
    // A 10-byte text gets room for 32 entries, a 40-byte one for 80.
    const size_t room = std::max<size_t>(32, 2 * m_text.size());
    m_codepoints.reserve(room);
    m_glyphs.reserve(room);
    m_lines.reserve(8);
}

void Text::SetText(std::string_view text) {
    // Setting the same text every frame therefore costs a comparison and no new layout.
    if (text == m_text)
        return;
    m_text.assign(text.data(), text.size());
    m_dirty = true;
    m_decoded = false;
    UiChanges::Note();
}

void Text::SetFontSize(float size) {
    size = std::isnan(size) ? 24.0f : std::clamp(size, kMinFontSize, kMaxFontSize);
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    m_dirty = true;
    UiChanges::Note();
}

void Text::SetAlignment(TextAnchor a) {
    if (a == m_alignment)
        return;
    m_alignment = a;
    m_dirty = true;
    UiChanges::Note();
}

void Text::SetWrap(bool on) {
    if (on == m_wrap)
        return;
    m_wrap = on;
    m_dirty = true;
    UiChanges::Note();
}

void Text::SetLineSpacing(float spacing) {
    // Zero, negative and NaN spacings are ignored and the old one kept, whereas SetFontSize clamps
    // what it is given.
    if (!(spacing > 0.0f) || spacing == m_lineSpacing)
        return;
    m_lineSpacing = spacing;
    m_dirty = true;
    UiChanges::Note();
}

Vector2 Text::Measure(std::string_view utf8, float fontSize, float wrapWidth, float lineSpacing) {
    return TextLayout::Measure(Font::Default(), utf8, fontSize, wrapWidth, lineSpacing);
}

// Wraps at the width of the last layout, so before the first one, when that width is 0, it
// measures unwrapped. A resized rectangle counts only after the next rebuild.
Vector2 Text::PreferredSize() const {
    return Measure(m_text, m_fontSize, m_wrap ? m_laidOutWidth : 0.0f, m_lineSpacing);
}

void Text::Rebuild(const UiGeometry& g, int pixelSize) {
    Font& font = Font::Default();
    TakeRoom();
    if (!m_decoded) {
        Utf8::Decode(m_text, m_codepoints);
        m_decoded = true;
    }
    // A text with a digit in it is most likely a counter: every digit at this size goes into the
    // glyph cache now, so the count changing later rasterises (and allocates) nothing.
    if (pixelSize != m_digitsCachedAt)
        for (uint32_t cp : m_codepoints)
            if (cp >= '0' && cp <= '9') {
                Font::GlyphImage ignored;
                for (uint32_t d = '0'; d <= '9'; ++d)
                    font.Glyph(d, pixelSize, ignored);
                // Recording the size makes later rebuilds at the same size skip the scan; one
                // digit is enough to load all ten, hence the break.
                m_digitsCachedAt = pixelSize;
                break;
            }
    const float width = g.Width();
    m_laidOutWidth = width;
    // BreakLines takes a width of 0 as "do not wrap", so a collapsed rectangle passes a tiny
    // positive width to keep wrapping on.
    TextLayout::BreakLines(font, m_codepoints, m_fontSize, m_wrap ? std::max(width, 1e-3f) : 0.0f, m_lines);

    m_glyphs.clear();
    // At font size 20 and canvas scale 1.5 the raster size is 30, so k is 2/3.
    const float k = m_fontSize / static_cast<float>(pixelSize);  // local units per raster pixel
    const float lineHeight = font.LineHeight(m_fontSize) * m_lineSpacing;
    const float total = lineHeight * static_cast<float>(m_lines.size());
    // The enum runs row by row, three to a row: MiddleRight is 5, giving column 2 and row 1.
    const int column = static_cast<int>(m_alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(m_alignment) / 3;     // 0 upper, 1 middle, 2 lower
    // `top` is the upper edge of the whole block. In a rectangle from y 0 to 100 with two lines of
    // 24, it is 100 for upper, 74 for middle and 48 for lower.
    float top = g.yMax;
    if (row == 1)
        top = (g.yMin + g.yMax) * 0.5f + total * 0.5f;
    if (row == 2)
        top = g.yMin + total;
    const float ascent = font.Ascent(m_fontSize);
    for (size_t li = 0; li < m_lines.size(); ++li) {
        const TextLayout::Line& line = m_lines[li];
        const float baseline = top - ascent - lineHeight * static_cast<float>(li);
        float pen = g.xMin;
        if (column == 1)
            pen = (g.xMin + g.xMax) * 0.5f - line.width * 0.5f;
        // line.width leaves trailing spaces out, so they run past the right edge instead of
        // pushing the visible text left.
        if (column == 2)
            pen = g.xMax - line.width;
        for (int i = line.begin; i < line.end; ++i) {
            const uint32_t cp = m_codepoints[static_cast<size_t>(i)];
            if (i > line.begin)
                pen += font.Kerning(m_codepoints[static_cast<size_t>(i - 1)], cp, m_fontSize);
            Font::GlyphImage image;
            if (font.Glyph(cp, pixelSize, image)) {
                PlacedGlyph& p = m_glyphs.emplace_back();
                p.x0 = pen + static_cast<float>(image.offsetX) * k;
                p.x1 = p.x0 + static_cast<float>(image.width) * k;
                // offsetY counts downwards from the baseline, so it is subtracted: -15 raster
                // pixels at k = 2/3 put the glyph's top 10 units above it.
                p.y1 = baseline - static_cast<float>(image.offsetY) * k;
                p.y0 = p.y1 - static_cast<float>(image.height) * k;
                p.atlasX = image.x;
                p.atlasY = image.y;
                p.atlasW = image.width;
                p.atlasH = image.height;
            }
            // Outside the if, so a character that yields no image still takes up its width.
            pen += font.Advance(cp, m_fontSize);
        }
    }
    // Read the epoch after rasterising: a glyph that found no room leaves the layout to be redone.
    m_cachedEpoch = font.AtlasEpoch();
    // Together with the epoch, these are the values BuildQuads compares; an input that affects
    // placement must be stored here and tested there, or old glyphs stay on screen.
    m_cachedPixelSize = pixelSize;
    m_cachedRect[0] = g.xMin;
    m_cachedRect[1] = g.yMin;
    m_cachedRect[2] = g.xMax;
    m_cachedRect[3] = g.yMax;
    m_dirty = false;
}

void Text::BuildQuads(const UiGeometry& g, UiDrawList& out) {
    // Clearing the lines makes LineCount report 0. The dirty flag is left alone, so the next
    // non-empty text is laid out.
    if (m_text.empty()) {
        m_lines.clear();
        return;
    }
    Font& font = Font::Default();
    // The absolute value gives a mirrored canvas a usable size. Beyond 512 pixels the glyphs are
    // scaled up through k.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(m_fontSize * std::fabs(g.canvasScale))), 1,
                                     static_cast<int>(kMaxFontSize));
    if (m_dirty || pixelSize != m_cachedPixelSize || font.AtlasEpoch() != m_cachedEpoch || g.xMin != m_cachedRect[0] ||
        g.yMin != m_cachedRect[1] || g.xMax != m_cachedRect[2] || g.yMax != m_cachedRect[3])
        Rebuild(g, pixelSize);
    // Colour is not part of the cached layout, so a fade needs no rebuild. Testing alpha after
    // Rebuild keeps the line count and laid-out width current for invisible text.
    const Color color = DrawColor();
    if (color.a <= 0.0f)
        return;

    const UiTexture& atlas = font.Atlas();
    const float invW = 1.0f / static_cast<float>(atlas.width);
    const float invH = 1.0f / static_cast<float>(atlas.height);
    const float k = m_fontSize / static_cast<float>(pixelSize);
    // At one window pixel per atlas pixel, glyphs are put on whole pixels so they stay sharp.
    const bool snap = std::fabs(g.ax * k - 1.0f) < 0.01f && std::fabs(-g.ay * k - 1.0f) < 0.01f;
    for (const PlacedGlyph& p : m_glyphs) {
        const float u0 = static_cast<float>(p.atlasX) * invW;
        const float u1 = static_cast<float>(p.atlasX + p.atlasW) * invW;
        const float vTop = static_cast<float>(p.atlasY) * invH;
        const float vBottom = static_cast<float>(p.atlasY + p.atlasH) * invH;
        if (snap) {
            UiQuad& q = out.quads.emplace_back();
            // Only the top left corner is rounded and the size comes from the atlas; rounding both
            // corners separately could stretch a glyph by a pixel. Window y runs downwards here,
            // so the local top y1 becomes y0.
            q.x0 = std::round(g.ax * p.x0 + g.bx);
            q.y0 = std::round(g.ay * p.y1 + g.by);
            q.x1 = q.x0 + static_cast<float>(p.atlasW);
            q.y1 = q.y0 + static_cast<float>(p.atlasH);
            q.u0 = u0;
            q.u1 = u1;
            q.v0 = vTop;
            q.v1 = vBottom;
            q.color = color;
            q.texture = &atlas;
        } else {
            // Here y0 is the local lower edge, so vBottom is passed ahead of vTop.
            g.EmitQuad(p.x0, p.y0, p.x1, p.y1, u0, u1, vBottom, vTop, color, &atlas, out);
        }
    }
}

}  // namespace ry
