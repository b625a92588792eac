// Layout of UI elements: anchors, pivots, sizes and canvas scaling under different window sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PortraitLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/CaseName.h"

using namespace ry;

namespace {

// Anchors and pivot are fractions with (0, 0) at the bottom left; position and size are in canvas
// units with y up. The tables fill the fields by order, so reordering them would silently change
// the cases.
struct Placement {
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 anchored;
    // Added to the span between the anchors. With both anchors on one point it is the size itself;
    // stretched over 1280 units, -40 leaves 1240.
    Vector2 size;
};

// Writes every field of the placement, so no test that uses it depends on the defaults of a new
// element.
RectTransform* AddElement(Transform* parent, const std::string& name, const Placement& p) {
    RectTransform* r = RectTransform::CreateObject(name, parent);
    r->SetAnchors(p.anchorMin, p.anchorMax);
    r->SetPivot(p.pivot);
    r->SetAnchoredPosition(p.anchored);
    r->SetSizeDelta(p.size);
    return r;
}

// A root canvas designed at 1280x720.
struct UiFixture {
    Runtime rt;
    RectTransform* root = nullptr;
    Canvas* canvas = nullptr;
    // At 0.5 the width and the height of the window weigh the same in the canvas scale; 0 looks at
    // the width alone and 1 at the height alone.
    explicit UiFixture(float matchWidthOrHeight = 0.5f) {
        root = RectTransform::CreateObject("HUD");
        canvas = root->GetGameObject().AddComponent<Canvas>();
        canvas->SetMatchWidthOrHeight(matchWidthOrHeight);
    }
    // Sets the window size first, as the layout computes the canvas scale from it. No frame is
    // stepped, so work that waits for the end of a frame stays pending.
    void LayOut(float w, float h) {
        UiSystem::Get().SetScreenSize(w, h);
        UiSystem::Get().LayoutNow();
    }
};

// Takes window pixels with y pointing down, left and top first. The label is the only hint to
// which rectangle failed.
void ExpectRect(const UiRect& r, float x0, float y0, float x1, float y1, const std::string& label) {
    EXPECT_NEAR(r.xMin, x0, 1e-3f) << label;
    EXPECT_NEAR(r.yMin, y0, 1e-3f) << label;
    EXPECT_NEAR(r.xMax, x1, 1e-3f) << label;
    EXPECT_NEAR(r.yMax, y1, 1e-3f) << label;
}

// One placement with its rectangle in two windows. The larger window has twice the width and
// height, so each number in the second rectangle is double that in the first.
struct LayoutCase {
    const char* name;
    Placement placement;
    UiRect at1280x720;
    UiRect at2560x1440;
};

// In the centred row the pivot lands at (640 + 100, 360 - 50) = (740, 310), as up in canvas units
// is less in window y. Half of 200x100 on each side gives (640, 260) to (840, 360).
const LayoutCase kLayoutCases[] = {
    {"top-left corner, pivot top-left",
     {{0, 1}, {0, 1}, {0, 1}, {20, -20}, {200, 50}},
     {20, 20, 220, 70},
     {40, 40, 440, 140}},
    {"bottom-right corner, pivot bottom-right",
     {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}},
     {1170, 610, 1270, 710},
     {2340, 1220, 2540, 1420}},
    {"stretched with a margin",
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
     {20, 20, 1260, 700},
     {40, 40, 2520, 1400}},
    {"centred, moved right and up",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {200, 100}},
     {640, 260, 840, 360},
     {1280, 520, 1680, 720}},
    {"top bar across the width", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}}, {0, 0, 1280, 80}, {0, 0, 2560, 160}},
    {"pivot at the right edge, anchored left",
     {{0, 0.5f}, {0, 0.5f}, {1, 0.5f}, {300, 0}, {100, 40}},
     {200, 340, 300, 380},
     {400, 680, 600, 760}},
};

}  // namespace

class RectLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayoutCases, AnchorsAndPivotPlaceTheRectangleUnderBothWindowSizes) {
    const LayoutCase& c = GetParam();
    UiFixture ui;
    // The same element goes through both windows without a reset, so the second check also shows
    // that nothing is left over from the first layout.
    RectTransform* e = AddElement(ui.root, "Element", c.placement);
    ui.LayOut(1280.0f, 720.0f);
    const UiRect& a = c.at1280x720;
    ExpectRect(e->ScreenRect(), a.xMin, a.yMin, a.xMax, a.yMax, std::string(c.name) + " @1280x720");
    // RectSize is in canvas units while ScreenRect is in pixels. They agree here because the scale
    // is 1 in this window.
    EXPECT_NEAR(e->RectSize().x, a.Width(), 1e-3f);
    ui.LayOut(2560.0f, 1440.0f);
    const UiRect& b = c.at2560x1440;
    ExpectRect(e->ScreenRect(), b.xMin, b.yMin, b.xMax, b.yMax, std::string(c.name) + " @2560x1440");
    // Canvas units do not change with the window: the element keeps its designed size.
    EXPECT_NEAR(e->RectSize().x, a.Width(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(UiLayout, RectLayoutCases, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return testcase::Name(info.param.name); });

TEST(UiLayout, MatchingHeightWidensTheCanvasOnAWideWindow) {
    UiFixture ui(1.0f);
    RectTransform* corner = AddElement(ui.root, "Corner", {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}});
    ui.LayOut(1600.0f, 720.0f);
    // Only the height counts, and 720 / 720 = 1. The extra width is not scaled away but becomes
    // room: the canvas is 1600 units wide.
    EXPECT_FLOAT_EQ(ui.canvas->ScaleFactor(), 1.0f);
    EXPECT_NEAR(ui.canvas->SizeInCanvasUnits().x, 1600.0f, 1e-3f);
    // The corner element follows the wider edge: 1600 - 10 = 1590 on the right, and 100 less on
    // the left.
    ExpectRect(corner->ScreenRect(), 1490, 610, 1590, 710, "wide window, match height");
}

struct ScaleCase {
    CanvasScaleMode mode;
    Vector2 window;
    float match;
    float expected;
};

TEST(UiLayout, CanvasScaleFollowsTheReferenceResolution) {
    // The 0.5 row has a width ratio of 2 and a height ratio of 1. The expected value is the square
    // root of 2, their geometric mean; a plain average would give 1.5.
    const ScaleCase cases[] = {
        {CanvasScaleMode::ScaleWithScreenSize, {1280, 720}, 0.5f, 1.0f},
        {CanvasScaleMode::ScaleWithScreenSize, {1920, 1080}, 0.5f, 1.5f},
        {CanvasScaleMode::ScaleWithScreenSize, {2560, 720}, 0.0f, 2.0f},  // width decides
        {CanvasScaleMode::ScaleWithScreenSize, {2560, 720}, 1.0f, 1.0f},  // height decides
        {CanvasScaleMode::ScaleWithScreenSize, {2560, 720}, 0.5f, 1.41421356f},
        {CanvasScaleMode::ConstantPixelSize, {2560, 1440}, 0.5f, 1.0f},
    };
    Runtime rt;
    // ComputeScale is given the window as an argument, so this test needs neither a screen size
    // nor a layout.
    Canvas* canvas = rt.CreateGameObject("C")->AddComponent<Canvas>();
    for (const ScaleCase& c : cases) {
        canvas->SetScaleMode(c.mode);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ComputeScale(c.window), c.expected, 1e-5f)
            << c.window.x << "x" << c.window.y << " match " << c.match;
    }
}

TEST(UiLayout, ChildrenAreLaidOutInsideTheirParentAndScaledAboutItsPivot) {
    UiFixture ui;
    RectTransform* panel = AddElement(ui.root, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
    // Anchor and pivot are both the panel's top-right corner (840, 260). Ten units in and down put
    // the badge's own corner at (830, 270).
    RectTransform* badge = AddElement(panel, "Badge", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}});
    ui.LayOut(1280.0f, 720.0f);
    ExpectRect(panel->ScreenRect(), 440, 260, 840, 460, "panel");
    ExpectRect(badge->ScreenRect(), 780, 270, 830, 320, "badge in the panel's top-right corner");

    panel->SetLocalScale(Vector3(2.0f, 2.0f, 1.0f));
    ui.LayOut(1280.0f, 720.0f);
    ExpectRect(panel->ScreenRect(), 240, 160, 1040, 560, "panel doubled about its centre");
    // The parent's scale acts on the offset as well as on the size: the corner (1040, 160) moves
    // in by 20, not 10, and the badge is 100 pixels wide.
    ExpectRect(badge->ScreenRect(), 920, 180, 1020, 280, "badge doubled with it");
}

TEST(UiLayout, WritingTheLocalPositionMovesTheAnchoredPosition) {
    UiFixture ui;
    RectTransform* e = AddElement(ui.root, "E", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {20, 20}});
    // The layout has to run before the local position is read, since that is where it is worked
    // out from anchors and pivot.
    ui.LayOut(1280.0f, 720.0f);
    // Laid out, the local position is the pivot in the canvas's centred space.
    EXPECT_NEAR(e->LocalPosition().x, 100.0f - 640.0f, 1e-3f);
    EXPECT_NEAR(e->LocalPosition().y, 100.0f - 360.0f, 1e-3f);
    // Putting it at the parent's pivot (as re-parenting helpers do) centres it.
    e->SetLocalPosition(Vector3(0.0f));
    // Writing the local position changes the anchored one, and this layout then carries it into
    // the screen rectangle.
    ui.LayOut(1280.0f, 720.0f);
    ExpectRect(e->ScreenRect(), 630, 350, 650, 370, "centred by local position zero");
    // The anchor is the bottom-left corner, so the middle of a 1280 unit canvas reads as 640
    // although the local position is 0.
    EXPECT_NEAR(e->AnchoredPosition().x, 640.0f, 1e-3f);
    // A move in world space (pixels for a root overlay canvas) moves it by as many pixels.
    e->SetPosition(e->Position() + Vector3(30.0f, 0.0f, 0.0f));
    ui.LayOut(1280.0f, 720.0f);
    ExpectRect(e->ScreenRect(), 660, 350, 680, 370, "moved 30 px right");
}

TEST(UiLayout, ChildOrderIsDrawOrderAndInactiveElementsAreSkipped) {
    UiFixture ui;
    // All three elements cover the whole canvas, so only the colours can tell which quad belongs
    // to which element.
    const Placement full{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    RectTransform* back = AddElement(ui.root, "Back", full);
    RectTransform* front = AddElement(ui.root, "Front", full);
    RectTransform* hidden = AddElement(ui.root, "Hidden", full);
    back->GetGameObject().AddComponent<Image>()->SetColor(Color(1, 0, 0, 1));
    front->GetGameObject().AddComponent<Image>()->SetColor(Color(0, 1, 0, 1));
    hidden->GetGameObject().AddComponent<Image>()->SetColor(Color(0, 0, 1, 1));
    hidden->GetGameObject().SetActive(false);
    ui.LayOut(1280.0f, 720.0f);
    const auto& quads = UiSystem::Get().DrawList().quads;
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(quads[1].color, Color(0, 1, 0, 1));

    // Puts Front before Back among the children, so the green quad has to come first and be
    // painted over by the red one.
    front->SetAsFirstSibling();
    ui.LayOut(1280.0f, 720.0f);
    EXPECT_EQ(UiSystem::Get().DrawList().quads[0].color, Color(0, 1, 0, 1));
}

TEST(UiLayout, RootCanvasesDrawBySortingOrderThenByAge) {
    Runtime rt;
    // Builds a root canvas holding one stretched image. Each canvas thus adds one quad, whose
    // colour names it in the list.
    auto makeCanvas = [](const char* name, int order, Color color) {
        RectTransform* root = RectTransform::CreateObject(name);
        root->GetGameObject().AddComponent<Canvas>()->SetSortingOrder(order);
        RectTransform* fill = RectTransform::CreateObject("Fill", root);
        fill->StretchToParent();
        fill->GetGameObject().AddComponent<Image>()->SetColor(color);
    };
    // Creation order and sorting order differ on purpose. Hud has the lowest order and comes
    // first; Top and Fade share 10, so the older Top is drawn before Fade.
    makeCanvas("Top", 10, Color(1, 0, 0, 1));
    makeCanvas("Hud", 0, Color(0, 1, 0, 1));
    makeCanvas("Fade", 10, Color(0, 0, 1, 1));
    rt.Step(1.0f / 60.0f);
    const auto& quads = UiSystem::Get().DrawList().quads;
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].color, Color(0, 1, 0, 1));
    EXPECT_EQ(quads[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(quads[2].color, Color(0, 0, 1, 1));
}

TEST(UiLayout, AnElementOnAPlainTransformFillsItsParent) {
    UiFixture ui;
    RectTransform* panel = AddElement(ui.root, "Panel", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {300, 100}});
    // The runtime makes this object, so it has no anchors or size of its own and has to take the
    // panel's whole rectangle.
    GameObject* overlay = ui.rt.CreateGameObject("Overlay", panel);
    overlay->AddComponent<Image>();
    ui.LayOut(1280.0f, 720.0f);
    const auto& quads = UiSystem::Get().DrawList().quads;
    // The panel carries no image, so the single quad is the overlay's.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].x0, 10.0f, 1e-3f);
    EXPECT_NEAR(quads[0].x1, 310.0f, 1e-3f);
    // The panel's lower edge is 10 units above the window's bottom, at 720 - 10 = 710. Its height
    // of 100 puts the upper edge at 610.
    EXPECT_NEAR(quads[0].y0, 610.0f, 1e-3f);
    EXPECT_NEAR(quads[0].y1, 710.0f, 1e-3f);
}

TEST(UiLayout, TheFrameLaysOutBeforeRenderingAndKeepsTheListBetweenFrames) {
    UiFixture ui;
    AddElement(ui.root, "E", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})->GetGameObject().AddComponent<Image>();
    // Half the design size in both directions gives a scale of 0.5. The stretched element is 1280
    // units wide and so ends at pixel 640.
    UiSystem::Get().SetScreenSize(640.0f, 360.0f);
    // Steps frames and never calls LayoutNow, so the list read below can only come from the
    // frame's own layout.
    ui.rt.StepFrames(3);
    EXPECT_EQ(UiSystem::Get().LayoutCount(), 1);  // the first frame's; nothing changed after it
    ASSERT_EQ(UiSystem::Get().DrawList().quads.size(), 1u);
    EXPECT_NEAR(UiSystem::Get().DrawList().quads[0].x1, 640.0f, 1e-3f);
}

TEST(UiLayout, ALayoutGroupLinesItsChildrenUpAndSkipsThoseBeingDestroyed) {
    UiFixture ui;
    // The combo-progress row: a 400x60 panel centred at the bottom of the screen, icons 48 wide.
    RectTransform* row = AddElement(ui.root, "ComboProgress", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 20}, {400, 60}});
    auto* group = row->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(4.0f);
    std::vector<RectTransform*> icons;
    for (int i = 0; i < 5; ++i) {
        RectTransform* icon = RectTransform::CreateObject("Icon", row);
        // Only the size is set; the position is left to the group.
        icon->SetSizeDelta({48, 48});
        icons.push_back(icon);
    }
    ui.LayOut(1280.0f, 720.0f);
    // 5 x 48 + 4 x 4 = 256 wide, centred on x = 640; the row's middle is y = 720 - 20 - 30.
    for (int i = 0; i < 5; ++i) {
        // The first icon starts at 640 - 128 = 512, and each next one 48 + 4 = 52 further on, so
        // icon 1 starts at 564.
        const float x0 = 640.0f - 128.0f + 52.0f * static_cast<float>(i);
        ExpectRect(icons[static_cast<size_t>(i)]->ScreenRect(), x0, 646, x0 + 48, 694, "icon " + std::to_string(i));
    }
    // Icons destroyed this frame (their destruction waits for the frame's end) no longer take room.
    for (int i = 0; i < 3; ++i)
        ui.rt.Destroy(&icons[static_cast<size_t>(i)]->GetGameObject());
    // No frame has ended since the Destroy calls, so the three icons still hang in the row and the
    // group itself has to pass over them.
    ui.LayOut(1280.0f, 720.0f);
    // Two icons remain, 2 * 48 + 4 = 100 wide, so the pair starts 50 left of the centre and icon 3
    // ends 2 left of it.
    ExpectRect(icons[3]->ScreenRect(), 640.0f - 50.0f, 646, 640.0f - 2.0f, 694, "icon 3 after the others went");

    group->SetChildAlignment(TextAnchor::UpperLeft);
    // The first number pads the left side and the third the top. The row's corner is (440, 640),
    // so icon 3 moves to (450, 645).
    group->SetPadding(Vector4(10, 0, 5, 0));
    ui.LayOut(1280.0f, 720.0f);
    ExpectRect(icons[3]->ScreenRect(), 450, 645, 498, 693, "upper left with padding");
}

TEST(UiLayout, AVerticalGroupStacksTopToBottom) {
    UiFixture ui;
    RectTransform* list = AddElement(ui.root, "Quests", {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 500}});
    auto* group = list->GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(10.0f);
    // Both children are to start at the left edge, though their widths of 200 and 100 differ.
    group->SetChildAlignment(TextAnchor::UpperLeft);
    RectTransform* a = RectTransform::CreateObject("A", list);
    a->SetSizeDelta({200, 40});
    RectTransform* b = RectTransform::CreateObject("B", list);
    b->SetSizeDelta({100, 60});
    b->SetPivot({0, 0});  // the pivot does not change where the group puts it
    ui.LayOut(1280.0f, 720.0f);
    ExpectRect(a->ScreenRect(), 0, 0, 200, 40, "first");
    // The first child is 40 high and the gap is 10, so the second starts at 50 and ends at 50 + 60
    // = 110.
    ExpectRect(b->ScreenRect(), 0, 50, 100, 110, "second");
}

TEST(UiLayout, APortraitLayoutMovesItsElementWhileTheScreenIsUpright) {
    UiFixture ui;
    // Top centre on a landscape screen; under a row on the right of an upright one.
    RectTransform* banner = AddElement(ui.root, "Banner", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -24}, {310, 88}});
    PortraitLayout* portrait = banner->GetGameObject().AddComponent<PortraitLayout>();
    ASSERT_NE(portrait, nullptr);
    // Only the upright placement is handed over. The landscape one is what AddElement wrote, and
    // it has to come back when the screen turns again.
    portrait->SetPortraitPlacement({1, 1}, {1, 1}, {1, 1}, {-20, -300});
    struct Turn {
        float w, h;
        bool upright;
        Vector2 anchored;
    };
    // The upright size comes twice in a row to show that a second frame changes nothing more. The
    // last turn goes back to landscape and expects the starting position unchanged.
    for (const Turn& t : {Turn{1280, 720, false, {0, -24}}, Turn{720, 1280, true, {-20, -300}},
                          Turn{720, 1280, true, {-20, -300}}, Turn{1280, 720, false, {0, -24}}}) {
        SCOPED_TRACE(testing::Message() << t.w << "x" << t.h);
        UiSystem::Get().SetScreenSize(t.w, t.h);
        // Steps a whole frame instead of calling LayoutNow, so the component reacts to the new
        // screen size during the frame.
        ui.rt.Step(1.0f / 60.0f);
        EXPECT_EQ(t.upright, portrait->IsPortrait());
        EXPECT_EQ(t.anchored, banner->AnchoredPosition());
        // The anchors have to switch along with the position: (-20, -300) means another place when
        // counted from the top centre.
        EXPECT_EQ(t.upright ? Vector2(1, 1) : Vector2(0.5f, 1), banner->AnchorMin());
    }
}
