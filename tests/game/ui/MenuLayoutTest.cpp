// Every menu layout on the three screen shapes a phone and a desktop give (1280x720, 1080x2340
// upright, 2340x1080 sideways): each button and text whole on screen, no two buttons of one screen
// overlapping, and every text fitting its box (nothing cut off).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/UIPanelID.h"
#include "game/ui/UIPanelManager.h"

namespace {

// Brings menu panels and screens up one at a time and measures where the layout puts their buttons
// and texts. For each screen size a test builds a new runtime, activates what it wants judged,
// steps a frame and calls CheckShown, which applies the size, forces a layout and walks the
// runtime's objects. CheckShown judges whatever is active at that moment, so the switching must be
// done before the call.
constexpr float kFrame = 1.0f / 60.0f;

struct Screen {
    const char* name;
    float width;
    float height;
};
constexpr Screen kScreens[] = {{"1280x720", 1280, 720}, {"1080x2340", 1080, 2340}, {"2340x1080", 2340, 1080}};

// Climbs the parents and puts each name in front, so a failure names the object from the root
// down, as in "Menu/Start/Play".
std::string PathOf(const ry::GameObject& o) {
    std::string path = o.Name();
    for (const ry::Transform* t = o.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

// The slack absorbs rounding in the layout: on a 1280 wide screen a right edge at 1280.4 passes
// and one at 1280.6 fails.
bool Inside(const ry::UiRect& r, const Screen& s) {
    constexpr float kSlack = 0.5f;
    return r.xMin >= -kSlack && r.yMin >= -kSlack && r.xMax <= s.width + kSlack && r.yMax <= s.height + kSlack;
}

// Wholly outside the screen: scrolled away (the viewer's other pages), not cut off.
bool Away(const ry::UiRect& r, const Screen& s) {
    // An edge exactly on the border already counts as away. A rect that is only partly outside
    // does not, so it goes on to Inside and fails there.
    return r.xMax <= 0.0f || r.yMax <= 0.0f || r.xMin >= s.width || r.yMin >= s.height;
}

// Rects must cross by more than the tolerance on both axes. With a ending at x 100, a b starting
// at 99.6 only touches it, while one starting at 99 overlaps if their heights cross too.
bool Overlap(const ry::UiRect& a, const ry::UiRect& b) {
    constexpr float kTouch = 0.5f;  // edges may meet
    return a.xMin + kTouch < b.xMax && b.xMin + kTouch < a.xMax && a.yMin + kTouch < b.yMax && b.yMin + kTouch < a.yMax;
}

// Checks what is shown now under `root`.
void CheckShown(ry::Runtime& rt, const Screen& s, const std::string& what) {
    SCOPED_TRACE(what + " at " + s.name);
    ry::UiSystem::Get().SetScreenSize(s.width, s.height);
    // No frame is stepped in this function, so without this call the rects read below would not
    // follow the size just set.
    ry::UiSystem::Get().LayoutNow();
    std::vector<ry::Button*> buttons;
    // The walk takes in all objects of the runtime, so a screen that should not be judged has to
    // be inactive by now.
    for (ry::GameObject* o : rt.Objects()) {
        if (!o->ActiveInHierarchy())
            continue;
        auto* rect = dynamic_cast<ry::RectTransform*>(&o->GetTransform());
        // The order of the tests matters: a plain Transform leaves rect null, and ScreenRect is
        // read only once a layout exists.
        if (!rect || !rect->HasLayout() || Away(rect->ScreenRect(), s))
            continue;
        if (ry::Button* b = o->GetComponent<ry::Button>()) {
            EXPECT_TRUE(Inside(rect->ScreenRect(), s)) << PathOf(*o) << " is not whole on screen";
            buttons.push_back(b);
        }
        if (ry::Text* t = o->GetComponent<ry::Text>(); t && !t->GetText().empty()) {
            EXPECT_TRUE(Inside(rect->ScreenRect(), s)) << PathOf(*o) << " is not whole on screen";
            const ry::Vector2 need = t->PreferredSize();
            const ry::Vector2 have = rect->RectSize();
            // One unit of tolerance: a text needing 120.8 passes in a box of 120, one needing
            // 121.5 does not.
            EXPECT_LE(need.x, have.x + 1.0f) << PathOf(*o) << " '" << t->GetText() << "' is cut off";
            EXPECT_LE(need.y, have.y + 1.0f) << PathOf(*o) << " '" << t->GetText() << "' is cut off";
        }
    }
    // Starting j after i visits each pair once: three buttons give 0-1, 0-2 and 1-2. The static
    // casts hold because only objects that passed the dynamic_cast above were collected.
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const auto* a = static_cast<ry::RectTransform*>(&buttons[i]->GetTransform());
            const auto* b = static_cast<ry::RectTransform*>(&buttons[j]->GetTransform());
            EXPECT_FALSE(Overlap(a->ScreenRect(), b->ScreenRect()))
                << PathOf(buttons[i]->GetGameObject()) << " overlaps " << PathOf(buttons[j]->GetGameObject());
        }
}

}  // namespace

TEST(MenuLayout, TheLevelPanelsFitEveryScreenShape) {
    for (const Screen& s : kScreens) {
        ry::Runtime rt;
        ry::Instantiate(ry::Resources::Load("Prefabs/UI/UIPanels"));
        rt.Step(kFrame);
        game::UIPanelManager* manager = game::UIPanelManager::Instance();
        // ASSERT leaves the test here, before a null manager would be used.
        ASSERT_NE(manager, nullptr);
        for (game::UIPanelID id : {game::UIPanelID::ID_MainPanel, game::UIPanelID::ID_StopPanel,
                                   game::UIPanelID::ID_SettingPanel, game::UIPanelID::ID_PlayerPanel}) {
            // The test does not hide the previous panel itself. Were it still active, its buttons
            // would join this panel's overlap check.
            manager->ShowUIPanel(id);
            rt.Step(kFrame);
            CheckShown(rt, s, std::string(ry::EnumName(id)));
        }
    }
}

TEST(MenuLayout, TheFrontEndScreensFitEveryScreenShape) {
    struct Case {
        const char* scene;
        std::vector<const char*> screens;  // shown one at a time (empty: the scene as it loads)
    };
    const Case cases[] = {
        {"StartMenu", {"Menu/Start", "Menu/Chapters", "Menu/Dojo", "Menu/MenuSettings"}},
        {"Comics01", {}},
    };
    for (const Screen& s : kScreens)
        for (const Case& c : cases) {
            ry::Runtime rt;
            std::string error;
            ASSERT_TRUE(rt.LoadSceneNow(c.scene, error)) << error;
            rt.Step(kFrame);
            if (c.screens.empty()) {
                CheckShown(rt, s, c.scene);
                continue;
            }
            for (const char* shown : c.screens) {
                // Leaves one listed screen active. One side is made a std::string so that the
                // names are compared by their text; two char pointers would compare addresses.
                for (const char* other : c.screens)
                    rt.FindObject(other)->SetActive(std::string(other) == shown);
                rt.Step(kFrame);
                CheckShown(rt, s, shown);
            }
        }
}
