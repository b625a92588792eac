// Font: a TrueType font (stb_truetype) with a glyph atlas that the UI draws text from. The game's
// font is DejaVu Sans (Font::Default). Metrics are linear in the font size (the em height); glyphs are
// rasterised on demand at whole pixel sizes into one atlas texture (white, coverage in alpha) that
// grows by doubling its height up to 1024x2048 and bumps its version whenever its pixels change. When
// it is full it starts over (AtlasEpoch changes: cached glyph positions are stale).
//
// Codepoints the font lacks (CJK with DejaVu Sans) are drawn as hollow boxes, a full em wide for
// East Asian wide characters and 0.6 em otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/UiDrawList.h"

namespace ry {

class Font {
public:
    // Where a glyph's picture lies in the atlas and how it sits against the pen (pixels, y down from the
    // baseline to the picture's top edge).
    struct GlyphImage {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int offsetX = 0;
        int offsetY = 0;
    };

    explicit Font(const std::string& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // DejaVu Sans, loaded on first use.
    static Font& Default();

    bool IsLoaded() const;
    const std::string& File() const;

    // Metrics for a font of `size` units (em height).
    float Ascent(float size) const;
    float Descent(float size) const;  // below the baseline, positive
    float LineHeight(float size) const;
    float Advance(uint32_t codepoint, float size) const;
    float Kerning(uint32_t left, uint32_t right, float size) const;

    bool HasGlyph(uint32_t codepoint) const;
    // Drawn as nothing and never as a box (spaces, control and zero-width characters).
    static bool IsBlank(uint32_t codepoint);
    static bool IsWide(uint32_t codepoint);

    // The glyph at a pixel size, rasterised into the atlas if needed; false when there is nothing to
    // draw (blank characters) or the atlas has no room this epoch.
    bool Glyph(uint32_t codepoint, int pixelSize, GlyphImage& out);

    // Starts the atlas over if a glyph found no room since the last call (the UI system calls this
    // before each layout, so a frame never mixes glyphs of two epochs).
    void StartOverIfFull();

    const UiTexture& Atlas() const;
    uint32_t AtlasEpoch() const;
    int CachedGlyphCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ry
