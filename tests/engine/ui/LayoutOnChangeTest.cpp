// The frame lays the UI out only when something it shows changed: every kind of change brings a
// new layout in the next frame, a steady frame (or a change to nothing shown) does not, and the
// draw list a skipped layout leaves standing is the one a fresh layout would make.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/CaseName.h"

using namespace ry;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A small HUD: a health bar, a label, a panel with an icon, a row of two icons in a layout group,
// an image on a plain transform, and a panel that is switched off; plus a world object.
struct Hud {
    Runtime rt;
    RectTransform* root = nullptr;
    Canvas* canvas = nullptr;
    Image* bar = nullptr;
    Text* label = nullptr;
    RectTransform* panel = nullptr;
    Image* icon = nullptr;
    Button* button = nullptr;
    HorizontalLayoutGroup* row = nullptr;
    RectTransform* hidden = nullptr;
    RectTransform* hiddenChild = nullptr;
    GameObject* plain = nullptr;
    GameObject* world = nullptr;

    // Leaves anchors and pivot as CreateObject sets them. It is static so that the change table
    // can add elements to a Hud it is handed later.
    static RectTransform* Element(const std::string& name, Transform* parent, Vector2 at, Vector2 size) {
        RectTransform* r = RectTransform::CreateObject(name, parent);
        r->SetAnchoredPosition(at);
        r->SetSizeDelta(size);
        return r;
    }

    Hud() {
        root = RectTransform::CreateObject("HUD");
        canvas = root->GetGameObject().AddComponent<Canvas>();
        bar = Element("Bar", root, {-300, 300}, {400, 30})->GetGameObject().AddComponent<Image>();
        bar->SetType(ImageType::Filled);
        bar->SetFillMethod(FillMethod::Horizontal);
        // The change table writes this same 0.75 to prove that an equal value brings no layout.
        // The label's text and the panel's position below are repeated there too, so change both
        // places together.
        bar->SetFillAmount(0.75f);
        label = Element("Label", root, {0, 250}, {300, 40})->GetGameObject().AddComponent<Text>();
        label->SetText("12 hits");
        panel = Element("Panel", root, {300, -200}, {200, 200});
        panel->GetGameObject().AddComponent<Image>()->SetColor(Color(0.1f, 0.1f, 0.1f, 0.8f));
        icon = Element("Icon", panel, {0, 0}, {64, 64})->GetGameObject().AddComponent<Image>();
        button = panel->GetGameObject().AddComponent<Button>();
        // The button sits on the panel but colours the icon, a child of it. Switching the button
        // off therefore shows up in the icon's quad.
        button->SetTargetGraphic(icon);
        RectTransform* rowRect = Element("Row", root, {0, -300}, {400, 60});
        row = rowRect->GetGameObject().AddComponent<HorizontalLayoutGroup>();
        row->SetSpacing(8.0f);
        // Both icons are created at the same position; it is the layout group that sets them side
        // by side.
        for (const char* name : {"X", "O"})
            Element(name, rowRect, {0, 0}, {48, 48})->GetGameObject().AddComponent<Image>();
        // Made by the runtime and not by RectTransform::CreateObject, so this image sits on a
        // plain transform.
        plain = rt.CreateGameObject("Shade", root);
        plain->AddComponent<Image>()->SetColor(Color(1.0f, 0.0f, 0.0f, 0.2f));
        hidden = Element("Pause", root, {0, 0}, {600, 400});
        hidden->GetGameObject().AddComponent<Image>();
        hiddenChild = Element("Resume", hidden, {0, 0}, {200, 60});
        hiddenChild->GetGameObject().AddComponent<Image>();
        // Switching off the parent hides the child as well, which is itself still active. The
        // table uses that child for a change nobody can see.
        hidden->GetGameObject().SetActive(false);
        // Has no parent, so it stands outside the canvas tree.
        world = rt.CreateGameObject("Crate");
        UiSystem::Get().SetScreenSize(1280.0f, 720.0f);
    }
    // The number of layouts so far. The test compares two readings of it to see whether a frame
    // laid out.
    int Layouts() const { return UiSystem::Get().LayoutCount(); }
};

// Compares with == and no tolerance, because a kept list has to equal a fresh one value for value.
// The size assertion leaves only this helper when it fails, but it does so before the loop could
// index past the shorter list.
void ExpectSameQuads(const std::vector<UiQuad>& kept, const std::vector<UiQuad>& fresh, const std::string& label) {
    ASSERT_EQ(kept.size(), fresh.size()) << label;
    for (size_t i = 0; i < kept.size(); ++i) {
        const UiQuad& a = kept[i];
        const UiQuad& b = fresh[i];
        EXPECT_TRUE(a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.u0 == b.u0 && a.v0 == b.v0 &&
                    a.u1 == b.u1 && a.v1 == b.v1 && a.color.r == b.color.r && a.color.g == b.color.g &&
                    a.color.b == b.color.b && a.color.a == b.color.a && a.texture == b.texture &&
                    a.clipX0 == b.clipX0 && a.clipY0 == b.clipY0 && a.clipX1 == b.clipX1 && a.clipY1 == b.clipY1)
            << label << ": quad " << i;
    }
}

// One change and whether the next frame has to lay out because of it. The function takes the Hud
// as an argument, so the table can be built before any Hud exists.
struct ChangeCase {
    const char* name;
    std::function<void(Hud&)> change;
    bool laysOut;
};

// Rows that should lay out stand beside close relatives that should not: a fill of 0.5 is a
// change, 0.75 is what the bar already has. The last rows touch the world only, which must leave
// the UI alone.
const ChangeCase kChanges[] = {
    {"nothing", [](Hud&) {}, false},
    {"the same fill again", [](Hud& h) { h.bar->SetFillAmount(0.75f); }, false},
    {"a new fill", [](Hud& h) { h.bar->SetFillAmount(0.5f); }, true},
    {"the same text again", [](Hud& h) { h.label->SetText("12 hits"); }, false},
    {"a new text", [](Hud& h) { h.label->SetText("13 hits"); }, true},
    {"a font size", [](Hud& h) { h.label->SetFontSize(40.0f); }, true},
    {"a colour", [](Hud& h) { h.icon->SetColor(Color(0.0f, 1.0f, 0.0f, 1.0f)); }, true},
    {"an alpha", [](Hud& h) { h.icon->SetAlpha(0.5f); }, true},
    {"a tint", [](Hud& h) { h.icon->SetTint(Color(0.5f, 0.5f, 0.5f, 1.0f)); }, true},
    {"an anchored position",
     [](Hud& h) {
         // Moves the panel 20 units left of its starting x of 300, and the icon inside moves
         // along.
         h.panel->SetAnchoredPosition({280, -200});
     },
     true},
    {"the same anchored position",
     [](Hud& h) {
         // Exactly the position the Hud constructor gave the panel, so nothing on the screen
         // differs.
         h.panel->SetAnchoredPosition({300, -200});
     },
     false},
    {"a size",
     [](Hud& h) {
         h.panel->SetSizeDelta({220, 200});
     },
     true},
    {"anchors",
     [](Hud& h) {
         // Position and size are not written again here; the panel moves because the same offset
         // now counts from another corner.
         h.panel->SetAnchors({1, 0}, {1, 0});
     },
     true},
    {"a pivot",
     [](Hud& h) {
         h.panel->SetPivot({0, 0});
     },
     true},
    {"a local scale (a pop)", [](Hud& h) { h.icon->GetTransform().SetLocalScale(Vector3(1.2f, 1.2f, 1.0f)); }, true},
    {"a local position", [](Hud& h) { h.plain->GetTransform().SetLocalPosition(Vector3(5.0f, 0.0f, 0.0f)); }, true},
    {"an element switched off", [](Hud& h) { h.panel->GetGameObject().SetActive(false); }, true},
    {"an element switched on", [](Hud& h) { h.hidden->GetGameObject().SetActive(true); }, true},
    {"a move inside a switched-off element",
     [](Hud& h) { h.hiddenChild->GetTransform().SetLocalScale(Vector3(2.0f, 2.0f, 1.0f)); }, false},
    {"an image switched off", [](Hud& h) { h.icon->SetEnabled(false); }, true},
    {"a new element",
     [](Hud& h) {
         // The new element has no image or text and so adds no quad, yet a change to the tree
         // alone has to bring a layout.
         Hud::Element("New", h.panel, {0, 0}, {10, 10});
     },
     true},
    {"an element destroyed", [](Hud& h) { Destroy(&h.icon->GetGameObject()); }, true},
    {"a new icon in the row",
     [](Hud& h) {
         // A third child makes the group place the others anew: the icons and gaps take 3 * 48 + 2
         // * 8 = 160 units where they took 104.
         Hud::Element("X2", &h.row->GetTransform(), {0, 0}, {48, 48});
     },
     true},
    {"the row's spacing", [](Hud& h) { h.row->SetSpacing(12.0f); }, true},
    {"a sibling order", [](Hud& h) { h.panel->SetAsFirstSibling(); }, true},
    {"a new parent", [](Hud& h) { h.icon->GetTransform().SetParent(h.root, true); }, true},
    {"the screen size", [](Hud&) { UiSystem::Get().SetScreenSize(1080.0f, 2340.0f); }, true},
    {"the canvas's matching", [](Hud& h) { h.canvas->SetMatchWidthOrHeight(1.0f); }, true},
    {"a second canvas", [](Hud&) { RectTransform::CreateObject("Fade")->GetGameObject().AddComponent<Canvas>(); },
     true},
    {"a button switched off (its disabled look)", [](Hud& h) { h.button->SetInteractable(false); }, true},
    {"a world object moved", [](Hud& h) { h.world->GetTransform().SetPosition(Vector3(3.0f, 0.0f, 1.0f)); }, false},
    {"a world object made", [](Hud& h) { h.rt.CreateGameObject("Arrow"); }, false},
};

class UiLayoutOnChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(UiLayoutOnChange, LaysOutOnlyWhenSomethingShownChanged) {
    const ChangeCase& c = GetParam();
    // Each case gets a runtime and a tree of its own. The count of exactly 1 below relies on the
    // layout counter starting from zero with them.
    Hud hud;
    hud.rt.StepFrames(3, kFrame);
    ASSERT_EQ(hud.Layouts(), 1) << "the first frame lays out, the steady ones after it do not";

    c.change(hud);
    // Read after the change and before the step, so that only a layout made by the frame itself is
    // counted, not one a setter might have run.
    const int before = hud.Layouts();
    hud.rt.Step(kFrame);
    if (c.laysOut)
        EXPECT_EQ(hud.Layouts(), before + 1) << c.name;
    else
        EXPECT_EQ(hud.Layouts(), before) << c.name;

    // Steady again (a destroyed element leaves the tree at the end of its frame: one more layout).
    hud.rt.StepFrames(2, kFrame);
    // Taken two frames after the changed one, so the extra layout of a destroyed element is
    // already included. Three further frames must then add nothing.
    const int settled = hud.Layouts();
    hud.rt.StepFrames(3, kFrame);
    EXPECT_EQ(hud.Layouts(), settled) << c.name;

    // What the frames kept is what a layout from scratch draws.
    const std::vector<UiQuad> kept = UiSystem::Get().DrawList().quads;
    // The kept quads were copied by value just before, since this call renews the list they came
    // from. Comparing through a reference would set the new list against itself.
    UiSystem::Get().LayoutNow();
    ExpectSameQuads(kept, UiSystem::Get().DrawList().quads, c.name);
}

INSTANTIATE_TEST_SUITE_P(Changes, UiLayoutOnChange, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<ChangeCase>& info) {
                             // The case names contain spaces, brackets and apostrophes, while
                             // gtest wants letters, digits and underscores in a test name.
                             return testcase::Name(info.param.name);
                         });

}  // namespace
