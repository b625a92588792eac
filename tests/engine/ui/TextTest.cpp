// Text: measuring, line breaking, alignment, missing glyphs and the glyph atlas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

using namespace ry;

namespace {

// Width of the text in pixels at the given font size, with no wrap width passed; the tests build
// their expected values from it.
float Width(const char* s, float size) {
    return Text::Measure(s, size).x;
}

// A canvas with one 32 px label for tests that look at drawn quads. The runtime is the first
// member, so it exists before the constructor body creates objects and is destroyed after the
// other members.
struct TextFixture {
    Runtime rt;
    RectTransform* root = nullptr;
    RectTransform* box = nullptr;
    Text* text = nullptr;
    TextFixture(Vector2 size = {400, 200}) {
        root = RectTransform::CreateObject("Canvas");
        root->GetGameObject().AddComponent<Canvas>();
        box = RectTransform::CreateObject("Label", root);
        box->SetSizeDelta(size);
        text = box->GetGameObject().AddComponent<Text>();
        text->SetFontSize(32.0f);
        UiSystem::Get().SetScreenSize(1280.0f, 720.0f);
    }
    // Lays the UI out again, then returns the quads of the resulting draw list. The result is a
    // reference into the UiSystem's list, so a test that compares two draws must copy the quads it
    // needs before drawing again.
    const std::vector<UiQuad>& Draw() {
        UiSystem::Get().LayoutNow();
        return UiSystem::Get().DrawList().quads;
    }
};

}  // namespace

TEST(UiText, TheGameFontLoads) {
    EXPECT_TRUE(Font::Default().IsLoaded()) << Font::Default().File();
    EXPECT_TRUE(Font::Default().HasGlyph('A'));
    EXPECT_FALSE(Font::Default().HasGlyph(0x4E2D));  // 中: DejaVu Sans has no CJK
}

TEST(UiText, MeasuringAddsAdvancesAndScalesWithTheFontSize) {
    const Font& font = Font::Default();
    EXPECT_FLOAT_EQ(Width("", 32.0f), 0.0f);
    // Kerning belongs to the pair, so it is added once between the two advances. Its value is
    // negative here, which makes "AV" narrower than its letters laid side by side.
    const float expected = font.Advance('A', 32.0f) + font.Kerning('A', 'V', 32.0f) + font.Advance('V', 32.0f);
    EXPECT_NEAR(Width("AV", 32.0f), expected, 1e-3f);
    EXPECT_LT(font.Kerning('A', 'V', 32.0f), 0.0f);  // DejaVu kerns this pair
    EXPECT_NEAR(Width("Coins: 1250", 48.0f), 2.0f * Width("Coins: 1250", 24.0f), 1e-3f);
    EXPECT_GT(Width("WWW", 32.0f), Width("iii", 32.0f));
    // Trailing spaces do not widen a line.
    EXPECT_NEAR(Width("ab   ", 32.0f), Width("ab", 32.0f), 1e-4f);
}

TEST(UiText, LinesStackByTheLineHeight) {
    const float line = Font::Default().LineHeight(20.0f);
    // Room for the widest word alone: every word on its own line.
    const float oneWord = std::max(Width("alpha", 20.0f), std::max(Width("beta", 20.0f), Width("gamma", 20.0f))) + 1.0f;
    struct Case {
        const char* text;
        float wrap;
        int lines;
    };
    // A wrap width of 0 turns wrapping off, so only newlines count in those rows. A newline at the
    // end opens an empty second line, hence two lines for "one\n".
    const Case cases[] = {
        {"one", 0.0f, 1},
        {"one\ntwo", 0.0f, 2},
        {"one\n", 0.0f, 2},
        {"a b c d e f", 0.0f, 1},
        {"alpha beta gamma", oneWord, 3},
        {"alpha beta gamma", 1000.0f, 1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Text::Measure(c.text, 20.0f, c.wrap).y, line * static_cast<float>(c.lines), 1e-3f) << c.text;
    }
    // The last argument multiplies the line height: two lines * 1.5 = 3 line heights.
    EXPECT_NEAR(Text::Measure("one\ntwo", 20.0f, 0.0f, 1.5f).y, 3.0f * line, 1e-3f);
}

TEST(UiText, WrappingBreaksAtSpacesAndInsideOverlongWords) {
    // An estimate of a space's width that treats "bbb" as being as wide as "aaa". It only has to
    // be positive, since half of it serves as slack below.
    const float space = Width("aaa bbb", 30.0f) - 2.0f * Width("aaa", 30.0f);
    ASSERT_GT(space, 0.0f);
    // Room for "aaa bbb" but not "aaa bbb ccc".
    const float wrap = Width("aaa bbb", 30.0f) + space * 0.5f;
    // The space at the break is not measured, so the width is exactly that of "aaa bbb", and "ccc"
    // goes to a second line.
    const Vector2 m = Text::Measure("aaa bbb ccc", 30.0f, wrap);
    EXPECT_NEAR(m.x, Width("aaa bbb", 30.0f), 1e-3f);
    EXPECT_NEAR(m.y, 2.0f * Font::Default().LineHeight(30.0f), 1e-3f);
    // A word wider than the line is broken where it overflows.
    const Vector2 longWord = Text::Measure("mmmmmmmmmm", 30.0f, Width("mmmm", 30.0f) + 1.0f);
    EXPECT_NEAR(longWord.y, 3.0f * Font::Default().LineHeight(30.0f), 1e-3f);
    EXPECT_NEAR(longWord.x, Width("mmmm", 30.0f), 1e-3f);
}

// A character the font lacks still takes up room and draws a box: a full em for a wide one, 2 * 40
// = 80 px for two, and 0.6 em, 24 px, for a narrow one. In the last check a line of 2.5 em is 100
// px, which holds two characters of 40 px but not three, so four of them need two lines.
TEST(UiText, MissingGlyphsAreBoxesAndWideCharactersTakeAFullEm) {
    const float size = 40.0f;
    EXPECT_NEAR(Width("中文", size), 2.0f * size, 1e-3f);
    ASSERT_FALSE(Font::Default().HasGlyph(0x10FFFD));
    EXPECT_NEAR(Width("\xF4\x8F\xBF\xBD", size), 0.6f * size, 1e-3f);  // U+10FFFD: a narrow box
    TextFixture f;
    f.text->SetText("中文");
    const auto& quads = f.Draw();
    ASSERT_EQ(quads.size(), 2u);  // one box each
    for (const UiQuad& q : quads) {
        EXPECT_EQ(q.texture, &Font::Default().Atlas());
        // The fixture's font size is 32, not the 40 used for measuring above, so a box must be
        // wider than 16 px.
        EXPECT_GT(q.x1 - q.x0, 0.5f * 32.0f);
    }
    // CJK text wraps between characters.
    EXPECT_NEAR(Text::Measure("中文中文", size, 2.5f * size).y, 2.0f * Font::Default().LineHeight(size), 1e-3f);
}

// Decoding never stops at a bad byte: it puts in a replacement and goes on with the next one. The
// overlong pair therefore gives two replacements, the surrogate's three bytes give three, and "ok"
// survives after \xFF.
TEST(UiText, Utf8DecodingReplacesMalformedBytes) {
    struct Case {
        std::string bytes;
        std::vector<uint32_t> codepoints;
        // The expected return value of Decode: false as soon as something had to be replaced.
        bool clean;
    };
    const Case cases[] = {
        {"A\xC3\xA9", {0x41, 0xE9}, true},
        {"\xE4\xB8\xAD", {0x4E2D}, true},
        {"\xF0\x9F\x97\xA1", {0x1F5E1}, true},
        {"\xC3", {Utf8::kReplacement}, false},                                                  // cut short
        {"\xC0\xAF", {Utf8::kReplacement, Utf8::kReplacement}, false},                          // overlong
        {"\xED\xA0\x80", {Utf8::kReplacement, Utf8::kReplacement, Utf8::kReplacement}, false},  // surrogate
        {"\xFFok", {Utf8::kReplacement, 'o', 'k'}, false},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> out;
        EXPECT_EQ(Utf8::Decode(c.bytes, out), c.clean);
        EXPECT_EQ(out, c.codepoints);
    }
}

TEST(UiText, RevealingTextLetterByLetterNeverCutsACharacter) {
    const std::string story = "Ryvane \xE4\xB8\xAD\xE6\x96\x87!";  // "Ryvane 中文!"
    // Seven ASCII characters, two of three bytes and one more ASCII character: 10 characters in 14
    // bytes.
    EXPECT_EQ(Utf8::Length(story), 10);
    EXPECT_EQ(Utf8::Prefix(story, 0), "");
    EXPECT_EQ(Utf8::Prefix(story, 7), "Ryvane ");
    // Eight characters are ten bytes here. Cutting after eight bytes instead would leave a lone
    // \xE4 and decode as malformed.
    EXPECT_EQ(Utf8::Prefix(story, 8), "Ryvane \xE4\xB8\xAD");
    // A count beyond the end gives the whole text.
    EXPECT_EQ(Utf8::Prefix(story, 99), story);
    EXPECT_EQ(Utf8::Length("\xC0\xAF"), 2);  // as many characters as Decode makes of it
    // The bound is inclusive, so the empty prefix and the complete text are checked as well as the
    // cuts in between.
    for (int i = 0; i <= Utf8::Length(story); ++i) {
        std::vector<uint32_t> cps;
        EXPECT_TRUE(Utf8::Decode(Utf8::Prefix(story, i), cps)) << i;
        EXPECT_EQ(static_cast<int>(cps.size()), i);
    }
}

TEST(UiText, AlignmentPlacesTheLineInItsRectangle) {
    TextFixture f({400, 200});  // centred on the screen: x 440..840, y 260..460
    f.text->SetText("Hi");
    struct Case {
        TextAnchor anchor;
        float left;  // expected left of the first glyph's pen position, window px
        bool top;    // first line at the top (else at the bottom)
    };
    const float w = Width("Hi", 32.0f);
    const Case cases[] = {
        {TextAnchor::UpperLeft, 440.0f, true},
        {TextAnchor::UpperCenter, 640.0f - w * 0.5f, true},
        {TextAnchor::LowerRight, 840.0f - w, false},
    };
    for (const Case& c : cases) {
        // Only the alignment changes between cases; the next Draw has to pick it up without the
        // text being set again.
        f.text->SetAlignment(c.anchor);
        const auto& quads = f.Draw();
        ASSERT_EQ(quads.size(), 2u);
        // Starts inside out, so the first quad sets all four edges and the loop ends with the box
        // around both glyphs.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const UiQuad& q : quads) {
            x0 = std::min(x0, q.x0);
            x1 = std::max(x1, q.x1);
            y0 = std::min(y0, q.y0);
            y1 = std::max(y1, q.y1);
        }
        // Glyph pictures sit within a pixel or two of the pen box.
        EXPECT_NEAR(x0, c.left, 4.0f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(x1, c.left + w, 4.0f) << static_cast<int>(c.anchor);
        // Only the edge the line is pushed against is checked. The tolerances are wider than for
        // the sides because the ink of "Hi" does not fill the full height of its line.
        if (c.top)
            EXPECT_NEAR(y0, 260.0f, 10.0f);
        else
            EXPECT_NEAR(y1, 460.0f, 12.0f);
    }
}

TEST(UiText, SpacesDrawNothingAndColourReachesEveryGlyph) {
    TextFixture f;
    f.text->SetText("a b\tc");
    f.text->SetColor(Color(1.0f, 0.5f, 0.0f, 0.75f));
    const auto& quads = f.Draw();
    // Five characters, of which the space and the tab make no quad, leave three.
    ASSERT_EQ(quads.size(), 3u);
    for (const UiQuad& q : quads)
        EXPECT_EQ(q.color, Color(1.0f, 0.5f, 0.0f, 0.75f));
}

TEST(UiText, GlyphsAreRasterisedAtTheirWindowSizeAndTheAtlasVersionMoves) {
    TextFixture f;
    f.text->SetText("Zq");
    const uint32_t before = Font::Default().Atlas().version;
    // Copied by value, since the second Draw below renews the list it comes from.
    const UiQuad q1 = f.Draw()[0];
    // Twice 1280 x 720 in both directions, so the expected ratio of the glyph heights is 2; the
    // tolerance leaves room for pictures made of whole pixels.
    UiSystem::Get().SetScreenSize(2560.0f, 1440.0f);
    const UiQuad q2 = f.Draw()[0];
    // Twice the window: a glyph picture about twice as large, drawn pixel for pixel.
    EXPECT_NEAR((q2.y1 - q2.y0) / (q1.y1 - q1.y0), 2.0f, 0.15f);
    EXPECT_GT(Font::Default().Atlas().version, before);
    const uint32_t settled = Font::Default().Atlas().version;
    f.Draw();
    EXPECT_EQ(Font::Default().Atlas().version, settled);  // nothing new to rasterise
}

TEST(UiText, TheLayoutIsRedoneOnlyWhenSomethingChanged) {
    TextFixture f;
    f.text->SetText("123");
    f.Draw();
    // Counted after the first Draw, when the glyphs of "123" are in the cache.
    const int glyphs = Font::Default().CachedGlyphCount();
    f.text->SetText("123");  // same text: nothing to do
    EXPECT_EQ(f.Draw().size(), 3u);
    f.text->SetText("1234");
    EXPECT_EQ(f.Draw().size(), 4u);
    // At least, not more than: the default font is shared, so "4" may have been cached before this
    // test.
    EXPECT_GE(Font::Default().CachedGlyphCount(), glyphs);
    EXPECT_EQ(f.text->LineCount(), 1);
}
