// Images in the draw list: simple, filled (horizontal, vertical, radial), sliced, and sliders.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "support/CaseName.h"

using namespace ry;

namespace {

// A 200x100 image whose window rectangle is (100,100)-(300,200).
struct ImageFixture {
    // Declared first, so the runtime exists before the sprite member and before the constructor
    // body creates any object.
    Runtime rt;
    RectTransform* root = nullptr;
    RectTransform* rect = nullptr;
    Image* image = nullptr;
    // The fixture holds the sprite through this shared pointer, while the image is handed only a
    // raw one. The data is 8 * 8 pixels of four bytes, 256 in all.
    std::shared_ptr<Sprite> sprite = Sprite::Create("test", 8, 8, std::vector<uint8_t>(8 * 8 * 4, 255));
    ImageFixture() {
        root = RectTransform::CreateObject("Canvas");
        root->GetGameObject().AddComponent<Canvas>();
        rect = RectTransform::CreateObject("Bar", root);
        // Anchor and pivot are both the top-left corner and canvas y points up, so the position
        // (100, -100) lies 100 right of the window's corner and 100 below it.
        rect->SetAnchors({0, 1}, {0, 1});
        rect->SetPivot({0, 1});
        rect->SetAnchoredPosition({100, -100});
        rect->SetSizeDelta({200, 100});
        image = rect->GetGameObject().AddComponent<Image>();
        image->SetSprite(sprite.get());
        // At 1280x720 the canvas scale is 1, so canvas units and window pixels are the same
        // numbers in these tests.
        UiSystem::Get().SetScreenSize(1280.0f, 720.0f);
    }
    // Lays out at once, without running a frame, and returns a reference rather than a copy. A
    // caller that wants to keep quads across another layout has to copy them.
    const std::vector<UiQuad>& Draw() {
        UiSystem::Get().LayoutNow();
        return UiSystem::Get().DrawList().quads;
    }
};

// Adds up the quads one by one, so the sum equals the covered area only while they do not overlap.
// An empty list gives 0.
float Area(const std::vector<UiQuad>& quads) {
    float a = 0.0f;
    for (const UiQuad& q : quads)
        a += (q.x1 - q.x0) * (q.y1 - q.y0);
    return a;
}

struct FillCase {
    FillMethod method;
    // For horizontal fills 0 is the left edge and 1 the right; for vertical fills 0 is the bottom
    // and 1 the top.
    int origin;
    float amount;
    UiRect rect;           // expected window rectangle
    float u0, u1, v0, v1;  // expected texture coordinates (v down)
};

// In the third row 0.4 of the 100 pixel height is 40, kept at the bottom, so y runs from 160 to
// 200. As v counts downwards, that strip shows v from 0.6 to 1.
const FillCase kFillCases[] = {
    {FillMethod::Horizontal, 0, 0.25f, {100, 100, 150, 200}, 0.0f, 0.25f, 0.0f, 1.0f},
    {FillMethod::Horizontal, 1, 0.25f, {250, 100, 300, 200}, 0.75f, 1.0f, 0.0f, 1.0f},
    {FillMethod::Vertical, 0, 0.4f, {100, 160, 300, 200}, 0.0f, 1.0f, 0.6f, 1.0f},
    {FillMethod::Vertical, 1, 0.4f, {100, 100, 300, 140}, 0.0f, 1.0f, 0.0f, 0.4f},
    {FillMethod::Horizontal, 0, 1.0f, {100, 100, 300, 200}, 0.0f, 1.0f, 0.0f, 1.0f},
};

}  // namespace

class ImageFillCases : public ::testing::TestWithParam<FillCase> {};

// A fill crops the image and does not squeeze it: the rectangle and the texture coordinates must
// shrink by the same share.
TEST_P(ImageFillCases, AFilledImageDrawsItsFillAmount) {
    const FillCase& c = GetParam();
    ImageFixture f;
    f.image->SetType(ImageType::Filled);
    f.image->SetFillMethod(c.method);
    f.image->SetFillOrigin(c.origin);
    f.image->SetFillAmount(c.amount);
    const auto& quads = f.Draw();
    ASSERT_EQ(quads.size(), 1u);
    const UiQuad& q = quads[0];
    EXPECT_NEAR(q.x0, c.rect.xMin, 1e-3f);
    EXPECT_NEAR(q.y0, c.rect.yMin, 1e-3f);
    EXPECT_NEAR(q.x1, c.rect.xMax, 1e-3f);
    EXPECT_NEAR(q.y1, c.rect.yMax, 1e-3f);
    EXPECT_NEAR(q.u0, c.u0, 1e-5f);
    EXPECT_NEAR(q.u1, c.u1, 1e-5f);
    EXPECT_NEAR(q.v0, c.v0, 1e-5f);
    EXPECT_NEAR(q.v1, c.v1, 1e-5f);
    EXPECT_EQ(q.texture, &f.sprite->Texture());
}

// gtest needs a different name for each case; method, origin and amount together tell the rows
// apart.
INSTANTIATE_TEST_SUITE_P(UiImage, ImageFillCases, ::testing::ValuesIn(kFillCases), [](const auto& info) {
    return std::string(EnumName(info.param.method)) + "FromOrigin" + std::to_string(info.param.origin) + "Filled" +
           testcase::Number(info.param.amount);
});

TEST(UiImage, FillAmountIsClampedAndAnEmptyFillDrawsNothing) {
    ImageFixture f;
    f.image->SetType(ImageType::Filled);
    f.image->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(f.image->FillAmount(), 1.0f);
    // NaN compares false with every number, so a plain pair of range checks could let it through.
    // Here it has to end up as 0.
    f.image->SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(f.image->FillAmount(), 0.0f);
    EXPECT_TRUE(f.Draw().empty());
}

TEST(UiImage, ARadialFillCoversItsShareOfTheRectangleFromItsOrigin) {
    ImageFixture f;
    f.rect->SetSizeDelta({100, 100});  // (100,100)-(200,200), centre (150,150)
    f.image->SetType(ImageType::Filled);
    f.image->SetFillMethod(FillMethod::Radial360);
    struct Case {
        // Radial origins count differently from the straight ones: 0 is the bottom, 1 the right
        // and 2 the top.
        int origin;
        bool clockwise;
        float amount;
        Vector2 inside;   // a window point in the wedge
        Vector2 outside;  // a window point outside it
    };
    const Case cases[] = {
        {2, true, 0.25f, {180, 120}, {120, 120}},   // from the top, clockwise: the top-right quarter
        {2, false, 0.25f, {120, 120}, {180, 120}},  // counter-clockwise: the top-left quarter
        {0, true, 0.5f, {120, 150}, {180, 150}},    // from the bottom, clockwise: the left half
        {1, true, 0.75f, {150, 180}, {180, 130}},   // from the right, clockwise: all but the top-right
    };
    for (const Case& c : cases) {
        // One image serves all the cases, so each pass sets origin, direction and amount again and
        // nothing carries over from the pass before.
        f.image->SetFillOrigin(c.origin);
        f.image->SetFillClockwise(c.clockwise);
        f.image->SetFillAmount(c.amount);
        const auto& quads = f.Draw();
        // The area may be off by 2 %, which is 200 of the 10000 square pixels.
        EXPECT_NEAR(Area(quads), 100.0f * 100.0f * c.amount, 100.0f * 100.0f * 0.02f) << c.origin;
        // Left and top edges count as inside, right and bottom ones do not, so a point on the seam
        // of two neighbouring quads belongs to just one of them.
        auto covered = [&quads](Vector2 p) {
            for (const UiQuad& q : quads)
                if (p.x >= q.x0 && p.x < q.x1 && p.y >= q.y0 && p.y < q.y1)
                    return true;
            return false;
        };
        EXPECT_TRUE(covered(c.inside)) << c.origin << " " << c.clockwise;
        EXPECT_FALSE(covered(c.outside)) << c.origin << " " << c.clockwise;
        for (const UiQuad& q : quads) {
            EXPECT_GE(q.x0, 100.0f - 1e-3f);
            EXPECT_LE(q.x1, 200.0f + 1e-3f);
            // Texture coordinates still span the whole rectangle: a quad starting at x = 150 must
            // start at u = 0.5, however small the fill is.
            EXPECT_NEAR(q.u0, (q.x0 - 100.0f) / 100.0f, 1e-4f);
        }
    }
}

TEST(UiImage, ASlicedImageKeepsItsCornersAtSpriteSize) {
    ImageFixture f;
    // The border is 8 of 32 texels on each side, which is where the 0.25 texture coordinates below
    // come from.
    auto framed = Sprite::Create("frame", 32, 32, std::vector<uint8_t>(32 * 32 * 4, 200), Vector4(8, 8, 8, 8));
    f.image->SetSprite(framed.get());
    f.image->SetType(ImageType::Sliced);
    const auto& quads = f.Draw();
    ASSERT_EQ(quads.size(), 9u);
    // Top-left corner: 8x8 window pixels showing the sprite's first quarter texels.
    EXPECT_NEAR(quads[6].x0, 100.0f, 1e-3f);
    // The top-left corner is index 6 = 2 * 3 + 0, which fits three quads to a row with rows
    // counted from the bottom. A new order of the pieces would break these checks.
    EXPECT_NEAR(quads[6].x1, 108.0f, 1e-3f);
    EXPECT_NEAR(quads[6].y0, 100.0f, 1e-3f);
    EXPECT_NEAR(quads[6].y1, 108.0f, 1e-3f);
    EXPECT_NEAR(quads[6].u1, 0.25f, 1e-5f);
    EXPECT_NEAR(quads[6].v0, 0.0f, 1e-5f);
    EXPECT_NEAR(quads[6].v1, 0.25f, 1e-5f);
    // The pieces must tile the rectangle without gap or overlap: a centre of 184x84, four corners
    // of 64 and edges of 2944 and 1344 add up to 20000.
    EXPECT_NEAR(Area(quads), 200.0f * 100.0f, 1e-2f);
}

TEST(UiImage, ColourAlphaAndAnImageWithoutSpriteAreDrawnAsTinted) {
    ImageFixture f;
    f.image->SetSprite(nullptr);
    f.image->SetColor(Color(0.2f, 0.4f, 0.6f, 0.5f));
    // Taken by value, unlike in the other tests, so these quads stay as they are when the list is
    // drawn again below.
    auto quads = f.Draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, nullptr);
    EXPECT_EQ(quads[0].color, Color(0.2f, 0.4f, 0.6f, 0.5f));
    f.image->SetAlpha(0.0f);
    EXPECT_TRUE(f.Draw().empty());  // invisible: nothing to draw
    // Alpha goes back to 1 first, so that the empty list can only come from the disabled image.
    f.image->SetAlpha(1.0f);
    f.image->SetEnabled(false);
    EXPECT_TRUE(f.Draw().empty());
}

TEST(UiSlider, TheValueSizesTheFillRectangle) {
    ImageFixture f;
    // The bar itself is the background; the fill is a child stretched by the slider.
    RectTransform* fill = RectTransform::CreateObject("Fill", f.rect);
    fill->StretchToParent();
    fill->GetGameObject().AddComponent<Image>()->SetColor(Color(1, 0, 0, 1));
    Slider* slider = f.rect->GetGameObject().AddComponent<Slider>();
    slider->SetFillRect(fill);
    struct Case {
        SliderDirection direction;
        float value;
        UiRect fill;
    };
    // Bottom to top at 0.3 takes 30 of the 100 pixels, so the top edge is 200 - 30 = 170. The
    // clamped row leaves a rectangle of zero width at the left edge.
    const Case cases[] = {
        {SliderDirection::LeftToRight, 0.25f, {100, 100, 150, 200}},
        {SliderDirection::LeftToRight, 1.0f, {100, 100, 300, 200}},
        {SliderDirection::RightToLeft, 0.5f, {200, 100, 300, 200}},
        {SliderDirection::BottomToTop, 0.3f, {100, 170, 300, 200}},
        {SliderDirection::LeftToRight, -2.0f, {100, 100, 100, 200}},  // clamped to 0
    };
    for (const Case& c : cases) {
        slider->SetDirection(c.direction);
        slider->SetValue(c.value);
        // Called for its layout only; the rectangle read next is the one this layout computes.
        f.Draw();
        const UiRect r = fill->ScreenRect();
        EXPECT_NEAR(r.xMin, c.fill.xMin, 1e-3f) << c.value;
        EXPECT_NEAR(r.yMin, c.fill.yMin, 1e-3f) << c.value;
        EXPECT_NEAR(r.xMax, c.fill.xMax, 1e-3f) << c.value;
        EXPECT_NEAR(r.yMax, c.fill.yMax, 1e-3f) << c.value;
    }
    // A health ratio of 25 / 100.
    slider->SetDirection(SliderDirection::LeftToRight);
    slider->SetValue(25.0f / 100.0f);
    const auto& quads = f.Draw();
    // The parent is drawn before its child, so quad 0 is the bar and quad 1 the fill, 0.25 * 200 =
    // 50 pixels wide.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[1].x1 - quads[1].x0, 50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
}
