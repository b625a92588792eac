// Text: a UTF-8 label drawn with the game's font (DejaVu Sans). Lines break at '\n' and, with wrap
// on, at the rectangle's width; alignment places the block in the rectangle. The font size is in
// canvas units (em height); glyphs are rasterised at the size they take in the window, so text stays
// crisp under the canvas scaling. Characters the font lacks are drawn as boxes.
//
//   { "type": "Text", "text": "0", "fontSize": 32, "color": [1, 0.85, 0.2, 1], "alignment": "MiddleRight" }
//
// Text does not catch pointers by default (raycastTarget false): a label on a button leaves the
// press to the button's image.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace ry {

class Text : public Graphic {
public:
    Text() { m_raycastTarget = false; }
    void OnCreate() override;
    const char* TypeName() const override { return "Text"; }

    const std::string& GetText() const { return m_text; }
    void SetText(std::string_view text);
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float size);
    TextAnchor Alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor a);
    bool Wrap() const { return m_wrap; }
    void SetWrap(bool on);
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);

    // The size this text needs, canvas units: its widest line by its lines' height (wrapped at the
    // element's width when wrapping and laid out).
    Vector2 PreferredSize() const;
    // Measures any text at a font size; wrapWidth <= 0 measures without wrapping.
    static Vector2 Measure(std::string_view utf8, float fontSize, float wrapWidth = 0.0f, float lineSpacing = 1.0f);
    // Lines of the last layout.
    int LineCount() const { return static_cast<int>(m_lines.size()); }

    void BuildQuads(const UiGeometry& geometry, UiDrawList& out) override;

    template <class F>
    void Fields(F& f) {
        Graphic::Fields(f);
        f("text", m_text);
        f("fontSize", m_fontSize);
        f("alignment", m_alignment);
        f("wrap", m_wrap);
        f("lineSpacing", m_lineSpacing);
    }

private:
    struct PlacedGlyph {
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;  // local units
        int atlasX = 0, atlasY = 0, atlasW = 0, atlasH = 0;
    };
    void Rebuild(const UiGeometry& g, int pixelSize);
    void TakeRoom();  // room to lay out a text twice as long as this one, taken once it outgrows it

    std::string m_text;
    float m_fontSize = 24.0f;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_wrap = true;
    float m_lineSpacing = 1.0f;

    // Layout cache, rebuilt when the text, its settings, its rectangle or the atlas epoch change.
    bool m_dirty = true;
    bool m_decoded = false;
    int m_cachedPixelSize = 0;
    int m_digitsCachedAt = 0;  // pixel size the digits were put into the glyph cache at
    uint32_t m_cachedEpoch = 0;
    float m_cachedRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_laidOutWidth = 0.0f;  // wrap width of the last layout (0 before any)
    std::vector<uint32_t> m_codepoints;
    std::vector<TextLayout::Line> m_lines;
    std::vector<PlacedGlyph> m_glyphs;
};

}  // namespace ry
