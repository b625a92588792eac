/*
 * Measures text and rasterises glyphs into an atlas packed in rows from the top. Metrics scale
 * font units by the requested size, or use fixed proportions when no font loaded. Glyph looks in a
 * cache keyed by pixel size and codepoint; on a miss it asks Place for room, draws coverage into a
 * scratch buffer, copies that into the atlas alpha and caches the position. When Place runs out of
 * room it sets a flag, and StartOverIfFull later clears atlas and cache together, so positions
 * handed out earlier must not be used after it.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/UiTextureId.h"

namespace ry {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 256;
constexpr int kAtlasMaxHeight = 2048;
constexpr int kPadding = 1;
constexpr int kMaxPixelSize = 512;
// Cache keys for the two box shapes; they lie above the last Unicode codepoint, 0x10FFFF, so they
// cannot clash with a real character.
constexpr uint32_t kNarrowBox = 0xFFFFFFF0u;
constexpr uint32_t kWideBox = 0xFFFFFFF1u;

// Metrics when the font file cannot be read: every glyph is a box.
constexpr float kFallbackAscent = 0.8f;
constexpr float kFallbackDescent = 0.2f;

}  // namespace

struct Font::Impl {
    std::string file;
    // The stb_truetype info points into these bytes, so they must stay unchanged for as long as
    // the font is in use.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool loaded = false;
    int ascent = 0, descent = 0, lineGap = 0;  // font units
    float unitsPerEm = 1.0f;                   // font units per em
    UiTexture atlas;
    uint32_t epoch = 1;
    bool full = false;  // a glyph found no room
    int penX = kPadding, penY = kPadding, rowHeight = 0;
    std::unordered_map<uint64_t, GlyphImage> glyphs;
    std::vector<unsigned char> scratch;

    float Scale(float size) const { return size / unitsPerEm; }
    // Index 0 means the font has no such glyph; an unloaded font answers 0 for everything, which
    // sends all drawable text down the box path.
    int GlyphIndex(uint32_t cp) const { return loaded ? stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) : 0; }

    void ResetAtlas(int height) {
        atlas.width = kAtlasWidth;
        atlas.height = height;
        atlas.rgba.assign(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(height) * 4u, 0);
        // Colour is white even where alpha is 0, so filtering at a glyph's edge does not blend in
        // black.
        for (size_t i = 0; i < atlas.rgba.size(); i += 4)
            atlas.rgba[i] = atlas.rgba[i + 1] = atlas.rgba[i + 2] = 255;
        ++atlas.version;
        penX = kPadding;
        penY = kPadding;
        rowHeight = 0;
        // Cached positions refer to the pixels just wiped, so they go too, and the new epoch tells
        // holders of copies the same.
        glyphs.clear();
        full = false;
        ++epoch;
    }

    // Finds room for a w x h picture; grows or (when at the limit) refuses.
    bool Place(int w, int h, int& x, int& y) {
        // A picture that could not fit even an empty atlas of full height is refused without
        // setting the full flag, because starting over would not help it.
        if (w + 2 * kPadding > atlas.width || h + 2 * kPadding > kAtlasMaxHeight)
            return false;
        // Starts a new row below the tallest picture of the current one. After a 20x30 glyph at
        // (1, 1) the pen is at x 22, and the next row would begin at y 32.
        if (penX + w + kPadding > atlas.width) {
            penX = kPadding;
            penY += rowHeight + kPadding;
            rowHeight = 0;
        }
        // Doubles the height until the row fits, from 256 through 512 and 1024 to 2048; the fixed
        // width is what keeps old rows at the same byte offsets.
        while (penY + h + kPadding > atlas.height) {
            if (atlas.height >= kAtlasMaxHeight) {
                full = true;
                return false;
            }
            // Rows keep their place when the atlas only gets taller, so cached glyphs stay valid.
            const int newHeight = atlas.height * 2;
            const size_t oldSize = atlas.rgba.size();
            atlas.rgba.resize(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(newHeight) * 4u, 0);
            for (size_t i = oldSize; i < atlas.rgba.size(); i += 4)
                atlas.rgba[i] = atlas.rgba[i + 1] = atlas.rgba[i + 2] = 255;
            atlas.height = newHeight;
            ++atlas.version;
        }
        x = penX;
        y = penY;
        penX += w + kPadding;
        rowHeight = std::max(rowHeight, h);
        return true;
    }

    // Writes only the fourth byte of each pixel, the alpha; the caller must have got x and y from
    // Place and must bump the atlas version itself.
    void BlitCoverage(const unsigned char* src, int w, int h, int x, int y) {
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                const size_t at =
                    (static_cast<size_t>(y + row) * static_cast<size_t>(atlas.width) + static_cast<size_t>(x + col)) *
                        4u +
                    3u;
                atlas.rgba[at] = src[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)];
            }
    }
};

Font::Font(const std::string& file) : m_impl(std::make_unique<Impl>()) {
    Impl& f = *m_impl;
    f.file = file;
    f.atlas.id = NewUiTextureId();
    f.atlas.version = 0;
    f.ResetAtlas(kAtlasStartHeight);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("UI: cannot read the font '" + file + "'; text is drawn as boxes");
        return;
    }
    f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file gets offset -1 and so takes the same error path as a file that is not a font.
    const int offset = f.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(f.data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f.info, f.data.data(), offset)) {
        Log::Error("UI: '" + file + "' is not a TrueType font; text is drawn as boxes");
        return;
    }
    f.loaded = true;
    stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
    // Scale for 1 pixel per em gives the font's units per em.
    const float perEm = stbtt_ScaleForMappingEmToPixels(&f.info, 1.0f);
    // A font with 2048 units per em maps to 1/2048 here, whose inverse gives 2048 back; the
    // fallback avoids dividing by zero.
    f.unitsPerEm = perEm > 0.0f ? 1.0f / perEm : 2048.0f;
}

Font::~Font() = default;

Font& Font::Default() {
    static Font font(RYVANE_FONT);
    return font;
}

bool Font::IsLoaded() const {
    return m_impl->loaded;
}
const std::string& Font::File() const {
    return m_impl->file;
}

float Font::Ascent(float size) const {
    return m_impl->loaded ? static_cast<float>(m_impl->ascent) * m_impl->Scale(size) : kFallbackAscent * size;
}

float Font::Descent(float size) const {
    // Font files store the descent as a negative height, so the sign is flipped to return a
    // distance.
    return m_impl->loaded ? -static_cast<float>(m_impl->descent) * m_impl->Scale(size) : kFallbackDescent * size;
}

float Font::LineHeight(float size) const {
    const float gap = m_impl->loaded ? static_cast<float>(m_impl->lineGap) * m_impl->Scale(size) : 0.0f;
    return Ascent(size) + Descent(size) + gap;
}

// Blank means nothing is drawn, not that no room is taken: an ordinary space is blank yet has an
// advance.
bool Font::IsBlank(uint32_t cp) {
    return cp < 0x20u || (cp >= 0x7Fu && cp < 0xA0u) || cp == 0x20u || cp == 0xA0u ||
           (cp >= 0x2000u && cp <= 0x200Fu) || cp == 0x2028u || cp == 0x2029u || cp == 0x202Fu || cp == 0x205Fu ||
           cp == 0x3000u || cp == 0xFEFFu;
}

bool Font::IsWide(uint32_t cp) {
    return (cp >= 0x1100u && cp <= 0x115Fu) || (cp >= 0x2E80u && cp <= 0xA4CFu) || (cp >= 0xAC00u && cp <= 0xD7A3u) ||
           (cp >= 0xF900u && cp <= 0xFAFFu) || (cp >= 0xFE30u && cp <= 0xFE4Fu) || (cp >= 0xFF00u && cp <= 0xFF60u) ||
           (cp >= 0xFFE0u && cp <= 0xFFE6u) || (cp >= 0x20000u && cp <= 0x3FFFDu);
}

bool Font::HasGlyph(uint32_t cp) const {
    return m_impl->GlyphIndex(cp) != 0;
}

float Font::Advance(uint32_t cp, float size) const {
    const Impl& f = *m_impl;
    // Tabs must be handled before the control-character test below, which would give them zero
    // width.
    if (cp == '\t')
        return 4.0f * Advance(' ', size);
    // Zero-width and control characters take no room.
    if (cp < 0x20u || (cp >= 0x7Fu && cp < 0xA0u) || (cp >= 0x200Bu && cp <= 0x200Fu) || cp == 0xFEFFu)
        return 0.0f;
    const int glyph = f.GlyphIndex(cp);
    // Matches the widths Glyph uses for its boxes: at size 20 a missing wide character advances 20
    // and any other 12.
    if (glyph == 0)
        return IsWide(cp) ? size : 0.6f * size;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, glyph, &advance, &lsb);
    return static_cast<float>(advance) * f.Scale(size);
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    const Impl& f = *m_impl;
    if (!f.loaded)
        return 0.0f;
    const int a = f.GlyphIndex(left), b = f.GlyphIndex(right);
    if (a == 0 || b == 0)
        return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&f.info, a, b)) * f.Scale(size);
}

bool Font::Glyph(uint32_t cp, int pixelSize, GlyphImage& out) {
    Impl& f = *m_impl;
    if (IsBlank(cp) || pixelSize <= 0)
        return false;
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    const int glyph = f.GlyphIndex(cp);
    // All characters the font lacks share one cached box per width class and size, so a text full
    // of them takes little atlas room.
    const uint32_t key32 = glyph != 0 ? cp : (IsWide(cp) ? kWideBox : kNarrowBox);
    // The size fills the upper 32 bits and the character the lower; as the size is clamped first,
    // requests for 600 and 512 share one entry.
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | key32;
    if (auto it = f.glyphs.find(key); it != f.glyphs.end()) {
        out = it->second;
        return out.width > 0;
    }
    GlyphImage image;
    if (glyph != 0) {
        const float scale = f.Scale(static_cast<float>(pixelSize));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&f.info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        image.offsetX = x0;
        image.offsetY = y0;
        if (w > 0 && h > 0) {
            // A refusal is not cached, so the same glyph is tried again on the next call, and out
            // is left as it was.
            if (!f.Place(w, h, image.x, image.y))
                return false;
            f.scratch.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
            stbtt_MakeGlyphBitmap(&f.info, f.scratch.data(), w, h, w, scale, scale, glyph);
            f.BlitCoverage(f.scratch.data(), w, h, image.x, image.y);
            image.width = w;
            image.height = h;
            ++f.atlas.version;
        }
    } else {
        // A hollow box in place of the missing glyph, a little inside its advance.
        const float advance = key32 == kWideBox ? static_cast<float>(pixelSize) : 0.6f * static_cast<float>(pixelSize);
        const int margin = std::max(1, static_cast<int>(std::lround(0.08f * static_cast<float>(pixelSize))));
        const int w = std::max(2, static_cast<int>(std::lround(advance)) - 2 * margin);
        const int h = std::max(2, static_cast<int>(std::lround(0.72f * static_cast<float>(pixelSize))));
        const int t = std::max(1, pixelSize / 14);
        if (!f.Place(w, h, image.x, image.y))
            return false;
        f.scratch.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                if (row < t || row >= h - t || col < t || col >= w - t)
                    f.scratch[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)] = 255;
        f.BlitCoverage(f.scratch.data(), w, h, image.x, image.y);
        image.width = w;
        image.height = h;
        image.offsetX = margin;
        // Offsets run downwards from the baseline, so minus the height stands the box on it.
        image.offsetY = -h;
        ++f.atlas.version;
    }
    // Glyphs with an empty outline are cached too, with width 0, so later calls return false
    // without measuring them again.
    f.glyphs.emplace(key, image);
    out = image;
    return image.width > 0;
}

void Font::StartOverIfFull() {
    // Does nothing while there is room; otherwise the atlas drops back to its starting height and
    // glyphs are rasterised again as they are asked for.
    if (m_impl->full)
        m_impl->ResetAtlas(kAtlasStartHeight);
}

const UiTexture& Font::Atlas() const {
    return m_impl->atlas;
}
uint32_t Font::AtlasEpoch() const {
    return m_impl->epoch;
}
int Font::CachedGlyphCount() const {
    return static_cast<int>(m_impl->glyphs.size());
}

}  // namespace ry
