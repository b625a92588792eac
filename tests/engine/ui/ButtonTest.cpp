// Buttons: hit-testing of presses by mouse and touch, clicks, tints, and operations bound by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/CaseName.h"

using namespace ry;

namespace {

// A menu component with operations a scene can bind buttons to.
class MenuProbe : public Component {
public:
    MenuProbe() {
        // Scene files and SetOnClickCall refer to an operation by this string, so it has to match
        // their spelling exactly; the member pointer alone is not reachable by name.
        Invocable("btnUpgradeDamage", &MenuProbe::btnUpgradeDamage);
        Invocable("OnStartBtnDown", &MenuProbe::OnStartBtnDown);
    }
    void btnUpgradeDamage() { calls.push_back("btnUpgradeDamage"); }
    void OnStartBtnDown() { calls.push_back("OnStartBtnDown"); }
    std::vector<std::string> calls;
};

// Two buttons on a 1280x720 canvas: "Play" at (100,100)-(300,160) and "Quit" at (100,200)-(300,260).
struct ButtonFixture {
    // The listeners capture this, so the fixture must not be copied or moved while its buttons can
    // still be clicked.
    Runtime rt;
    RectTransform* root = nullptr;
    Button* play = nullptr;
    Button* quit = nullptr;
    int playClicks = 0;
    int quitClicks = 0;

    ButtonFixture() {
        root = RectTransform::CreateObject("Menu");
        root->GetGameObject().AddComponent<Canvas>();
        play = MakeButton("Play", {100, 100}, {200, 60});
        quit = MakeButton("Quit", {100, 200}, {200, 60});
        play->AddListener([this] { ++playClicks; });
        quit->AddListener([this] { ++quitClicks; });
        UiSystem::Get().SetScreenSize(1280.0f, 720.0f);
        // The step comes last, once both buttons and the screen size are in place, so each test
        // begins with a menu that has been through a frame.
        rt.Step(1.0f / 60.0f);
    }
    // topLeft in window pixels.
    Button* MakeButton(const char* name, Vector2 topLeft, Vector2 size) {
        RectTransform* r = RectTransform::CreateObject(name, root);
        r->SetAnchors({0, 1}, {0, 1});
        r->SetPivot({0, 1});
        // Anchor and pivot are the top-left corner and anchored y grows upward, while window y
        // grows downward, hence the minus. Play at (100,100) gets the anchored position (100,-100)
        // and covers window y 100 to 160.
        r->SetAnchoredPosition({topLeft.x, -topLeft.y});
        r->SetSizeDelta(size);
        // The image gives the button an area that rays can hit and a graphic to tint; it is added
        // first so that it exists when the button arrives.
        r->GetGameObject().AddComponent<Image>();
        return r->GetGameObject().AddComponent<Button>();
    }
    UiSystem& Ui() { return UiSystem::Get(); }
};

struct PressCase {
    const char* name;
    Vector2 down;
    Vector2 up;
    // Expected clicks on Play only; the test demands 0 clicks on Quit for each row.
    int playClicks;
};

// The last two rows pin down the edges: x = 100 is inside and x = 300 is outside, so two buttons
// side by side do not both claim the pixel column where they meet.
const PressCase kPressCases[] = {
    {"down and up inside", {150, 130}, {160, 140}, 1},
    {"down inside, up outside", {150, 130}, {500, 500}, 0},
    {"down outside, up inside", {500, 500}, {150, 130}, 0},
    {"down inside, up on another button", {150, 130}, {150, 230}, 0},
    {"top-left corner counts", {100, 100}, {100, 100}, 1},
    {"right edge is outside", {300, 130}, {300, 130}, 0},
};

}  // namespace

class ButtonPressCases : public ::testing::TestWithParam<PressCase> {};

TEST_P(ButtonPressCases, APressClicksOnlyWhenItBeginsAndEndsOverTheButton) {
    const PressCase& c = GetParam();
    ButtonFixture f;
    f.Ui().PointerDown(UiSystem::kMousePointer, c.down);
    f.Ui().PointerUp(UiSystem::kMousePointer, c.up);
    EXPECT_EQ(f.playClicks, c.playClicks) << c.name;
    // One row releases over Quit, at (150,230): a release without its own press there must not
    // click it.
    EXPECT_EQ(f.quitClicks, 0) << c.name;
}

// The row names hold spaces and commas, which gtest does not accept in a test name, so they go
// through testcase::Name.
INSTANTIATE_TEST_SUITE_P(UiButton, ButtonPressCases, ::testing::ValuesIn(kPressCases),
                         [](const auto& info) { return testcase::Name(info.param.name); });

TEST(UiButton, DraggingOffAndBackStillClicksAndTintsWhileHeld) {
    ButtonFixture f;
    Graphic* image = f.play->TargetGraphic();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->DrawColor(), f.play->NormalColor());
    f.Ui().PointerDown(7, {150, 130});
    EXPECT_TRUE(f.play->IsPressed());
    EXPECT_EQ(image->Tint(), f.play->PressedColor());
    // Leaving the button ends the pressed look but not the press itself: pointer 7 still belongs
    // to Play, so coming back presses it again without a new PointerDown.
    f.Ui().PointerMove(7, {600, 600});
    EXPECT_FALSE(f.play->IsPressed());
    EXPECT_EQ(image->Tint(), f.play->NormalColor());
    f.Ui().PointerMove(7, {200, 120});
    EXPECT_TRUE(f.play->IsPressed());
    f.Ui().PointerUp(7, {200, 120});
    EXPECT_EQ(f.playClicks, 1);
    EXPECT_EQ(image->Tint(), f.play->NormalColor());
}

TEST(UiButton, EachFingerIsTrackedOnItsOwn) {
    ButtonFixture f;
    f.Ui().PointerDown(1, {150, 130});  // on Play
    f.Ui().PointerDown(2, {150, 230});  // on Quit
    // Lifting finger 2 clicks Quit alone; the press that finger 1 holds on Play is not touched.
    f.Ui().PointerUp(2, {150, 230});
    EXPECT_EQ(f.quitClicks, 1);
    EXPECT_EQ(f.playClicks, 0);
    EXPECT_TRUE(f.play->IsPressed());
    // A cancel ends the press like a release does, but without a click, even though the finger was
    // still over the button.
    f.Ui().PointerCancel(1);
    EXPECT_EQ(f.playClicks, 0);
    EXPECT_FALSE(f.play->IsPressed());
}

TEST(UiButton, FreshTouchIdsReuseLiftedPointerSlots) {
    ButtonFixture f;
    // A thousand different ids, one after another, as on platforms that give each touch a new id.
    // If slots were kept per id, their number would grow with every tap.
    for (int64_t id = 100; id < 1100; ++id) {
        f.Ui().PointerDown(id, {150, 130});
        f.Ui().PointerUp(id, {150, 130});
    }
    // Two pointers are held down at once, so two slots are the most that is ever needed.
    f.Ui().PointerDown(5000, {150, 230});
    f.Ui().PointerDown(5001, {150, 130});
    EXPECT_EQ(f.playClicks, 1000);
    EXPECT_LE(f.Ui().PointerSlotCount(), 2);
    f.Ui().CancelAllPointers();
    EXPECT_FALSE(f.play->IsPressed());
    EXPECT_FALSE(f.quit->IsPressed());
}

TEST(UiButton, ADisabledButtonTakesNoClickAndShowsItsDisabledTint) {
    ButtonFixture f;
    f.play->SetInteractable(false);
    // The tint follows SetInteractable at once, without a step in between.
    EXPECT_EQ(f.play->TargetGraphic()->Tint(), f.play->DisabledColor());
    // It still catches the pointer: nothing below it is pressed either.
    EXPECT_TRUE(f.Ui().PointerDown(UiSystem::kMousePointer, {150, 130}));
    EXPECT_TRUE(f.Ui().PointerUp(UiSystem::kMousePointer, {150, 130}));
    // Click called from code obeys the same rule as a pointer: a disabled button ignores it.
    f.play->Click();
    EXPECT_EQ(f.playClicks, 0);

    f.play->SetInteractable(true);
    EXPECT_EQ(f.play->TargetGraphic()->Tint(), f.play->NormalColor());
    f.play->Click();
    EXPECT_EQ(f.playClicks, 1);
}

TEST(UiButton, AnInactiveButtonCannotBeClicked) {
    ButtonFixture f;
    f.play->GetGameObject().SetActive(false);
    f.rt.Step(1.0f / 60.0f);
    // Unlike a disabled button, an inactive one is not hit at all, so PointerDown reports that no
    // UI took the press. The release that follows has no press to match and must do nothing.
    EXPECT_FALSE(f.Ui().PointerDown(UiSystem::kMousePointer, {150, 130}));
    f.Ui().PointerUp(UiSystem::kMousePointer, {150, 130});
    f.play->Click();
    EXPECT_EQ(f.playClicks, 0);
}

TEST(UiButton, TheTopmostGraphicTakesThePress) {
    ButtonFixture f;
    // A later sibling over Play's left half: a plain image blocks, a label (no raycast) does not.
    RectTransform* cover = RectTransform::CreateObject("Cover", f.root);
    cover->SetAnchors({0, 1}, {0, 1});
    cover->SetPivot({0, 1});
    // Covers x 100 to 200 of Play's 100 to 300, at the same height. It is created after Play under
    // the same root, so it lies on top.
    cover->SetAnchoredPosition({100, -100});
    cover->SetSizeDelta({100, 60});
    cover->GetGameObject().AddComponent<Image>();
    RectTransform* label = RectTransform::CreateObject("Label", &f.play->GetTransform());
    label->StretchToParent();
    label->GetGameObject().AddComponent<Text>()->SetText("Play");
    f.rt.Step(1.0f / 60.0f);

    EXPECT_EQ(f.Ui().Raycast({120, 130}), &cover->GetGameObject());
    // The cover is hit, but neither it nor its parent has a button, and the search does not go on
    // to the button underneath.
    EXPECT_EQ(f.Ui().ButtonAt({120, 130}), nullptr);
    EXPECT_EQ(f.Ui().ButtonAt({250, 130}), f.play);  // through the label, onto the button's image
    f.Ui().PointerDown(1, {120, 130});
    f.Ui().PointerUp(1, {120, 130});
    EXPECT_EQ(f.playClicks, 0);
    f.Ui().PointerDown(1, {250, 130});
    f.Ui().PointerUp(1, {250, 130});
    EXPECT_EQ(f.playClicks, 1);
    // The canvas spans the whole screen but has no graphic here, so an empty spot does not count
    // as UI.
    EXPECT_FALSE(f.Ui().IsPointerOverUi({900, 600}));
}

TEST(UiButton, APressOnAChildImageGoesToTheButtonAbove) {
    ButtonFixture f;
    RectTransform* icon = RectTransform::CreateObject("Icon", &f.quit->GetTransform());
    icon->SetSizeDelta({20, 20});
    icon->GetGameObject().AddComponent<Image>();
    f.rt.Step(1.0f / 60.0f);
    // The point is taken from the laid-out rectangle, which is only known after the step, so the
    // test does not depend on where default anchors put the icon.
    const Vector2 centre = icon->ScreenRect().Center();
    EXPECT_EQ(f.Ui().Raycast(centre), &icon->GetGameObject());
    f.Ui().PointerDown(3, centre);
    f.Ui().PointerUp(3, centre);
    // The ray stops at the icon, which has no button, and the press goes to the button on its
    // parent.
    EXPECT_EQ(f.quitClicks, 1);
}

TEST(UiButton, ClicksReachTheOperationBoundInTheSceneFile) {
    Runtime rt;
    // Registration comes before loading, because the loader finds the component class through the
    // type name in the scene text.
    ComponentRegistry::Register<MenuProbe>("MenuProbe");
    std::vector<ContentError> errors;
    const char* scene = R"({ "objects": [
        { "name": "Menu", "components": [ { "type": "MenuProbe" } ] },
        { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
          "children": [
            { "name": "Upgrade", "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                  "anchoredPosition": [10, 10], "sizeDelta": [100, 50] },
                { "type": "Image", "color": [1, 1, 1, 1] },
                { "type": "Button", "onClick": { "target": "@Menu", "call": "btnUpgradeDamage" } } ] } ] } ] })";
    // An assert, not an expect: the lines below use the loaded objects and would dereference null
    // after a failed load.
    ASSERT_NE(ContentLoader::InstantiateText(scene, "menu.json", errors), nullptr);
    ASSERT_TRUE(errors.empty()) << errors.front().Text();
    UiSystem::Get().SetScreenSize(1280.0f, 720.0f);
    rt.Step(1.0f / 60.0f);
    MenuProbe* menu = rt.FindObject("Menu")->GetComponent<MenuProbe>();
    // The button sits at the bottom left: x 10 to 110, and 10 to 60 above the lower edge. In
    // window coordinates that is y 660 to 710 of 720, so (50,690) is inside.
    UiSystem::Get().PointerDown(UiSystem::kMousePointer, {50, 690});
    UiSystem::Get().PointerUp(UiSystem::kMousePointer, {50, 690});
    EXPECT_EQ(menu->calls, std::vector<std::string>{"btnUpgradeDamage"});
}

TEST(UiButton, AMissingOperationIsReportedAtStartAndAtEachClick) {
    Runtime rt;
    GameObject* menu = rt.CreateGameObject("Menu");
    menu->AddComponent<MenuProbe>();
    RectTransform* root = RectTransform::CreateObject("Canvas");
    root->GetGameObject().AddComponent<Canvas>();
    RectTransform* r = RectTransform::CreateObject("Buy", root);
    r->GetGameObject().AddComponent<Image>();
    Button* b = r->GetGameObject().AddComponent<Button>();
    // The target exists and has a component with operations, but none by this name, so only the
    // lookup of the name can fail.
    b->SetOnClickCall(menu, "btnBuyEverything");
    int listened = 0;
    b->AddListener([&listened] { ++listened; });

    // Capturing starts before the first step, because that is where the binding is checked and
    // reported for the first time.
    LogCapture log;
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(log.Count("no component of 'Menu' offers the operation 'btnBuyEverything'"), 1);
    b->Click();
    EXPECT_EQ(log.Count("no component of 'Menu' offers the operation 'btnBuyEverything'"), 2);
    EXPECT_EQ(listened, 1);  // code listeners still run
    EXPECT_TRUE(menu->GetComponent<MenuProbe>()->calls.empty());

    // After the target is destroyed the click gives a different message: the object itself is
    // missing, not the operation.
    rt.Destroy(menu);
    rt.Step(1.0f / 60.0f);
    b->Click();
    EXPECT_TRUE(log.Contains("the target of its onClick call 'btnBuyEverything' is missing"));
}

TEST(UiButton, ABrokenTargetPathIsAContentError) {
    Runtime rt;
    std::vector<ContentError> errors;
    LogCapture log;
    // The first part of the path, Canvas, exists and only the child Nowhere does not, so the
    // failure comes from following the path further down.
    const char* tree = R"({ "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
        "children": [ { "name": "B", "components": [ { "type": "RectTransform" }, { "type": "Image" },
            { "type": "Button", "onClick": { "target": "@Canvas/Nowhere", "call": "OnStartBtnDown" } } ] } ] })";
    // One unresolved reference rejects the whole tree: the result is null although the other
    // components are valid.
    EXPECT_EQ(ContentLoader::InstantiateText(tree, "broken.json", errors), nullptr);
    // front() on an empty vector is undefined, so the test must stop here if no error was
    // recorded.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().Text().find("Nowhere"), std::string::npos);
}
