// The in-level panels from their templates: the main panel at the start, the pause panel over it,
// a panel shown twice made once, hiding what is not shown, missing templates, the buttons of each
// panel, and the pause itself: a frozen level clock, no hero input, Escape and the gamepad's Start,
// a lost window focus, and a scene change while paused.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScratchDirectory.h"
#include "engine/ui/Button.h"
#include "game/player/Player.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/UIStopPanel.h"
#include "game/ui/UIUtils.h"
#include "tests/game/player/PlayerTestScene.h"

using game::UIPanelID;
using game::UIPanelManager;

namespace {

// One step is a 60th of a second, so the frame counts in the tests read as time: 30 frames are
// half a second, 120 are two.
constexpr float kFrame = 1.0f / 60.0f;

// Each test gets its own runtime and its own instance of the panel template. The input system and
// the time scale are reached through static calls and outlive both, so they are reset around every
// test.
class PanelScene : public testing::Test {
protected:
    void SetUp() override {
        ry::Input::System().ClearVirtual();
        ry::GameObject* root = ry::Instantiate(ry::Resources::Load("Prefabs/UI/UIPanels"));
        ASSERT_NE(root, nullptr);
        manager = root->GetComponent<UIPanelManager>();
        ASSERT_NE(manager, nullptr);
        // One frame passes here, so a test body begins after the manager's first frame, with the
        // main panel expected to be up.
        rt.Step(kFrame);
    }
    // Some tests end with a panel up and the time scale at 0; without this reset the next test
    // would begin frozen.
    void TearDown() override {
        ry::Input::System().ClearVirtual();
        ry::Time::SetTimeScale(1.0f);
    }

    // The search starts at the panel's own transform, so a button of the same name on another
    // panel is not picked up. A panel not made yet, a missing child and a child without a Button
    // each give nullptr.
    ry::Button* ButtonOn(UIPanelID id, const char* name) {
        game::UIBasePanel* panel = manager->PanelOf(id);
        ry::Transform* t = panel ? game::UIUtils::findChild(&panel->GetTransform(), name) : nullptr;
        return t ? t->GetGameObject().GetComponent<ry::Button>() : nullptr;
    }
    void Click(UIPanelID id, const char* name) {
        ry::Button* b = ButtonOn(id, name);
        // A fatal assertion in a helper leaves only the helper: the test goes on after the
        // failure, with no click made and no frame stepped.
        ASSERT_NE(b, nullptr) << name;
        b->Click();
        rt.Step(kFrame);
    }
    // The key is down for one frame and up for the next, so two calls in a row are two separate
    // presses. Each call costs two frames, which the clock test below has to count.
    void PressEscape() {
        ry::Input::SetVirtualKey(ry::Key::Escape, true);
        rt.Step(kFrame);
        ry::Input::SetVirtualKey(ry::Key::Escape, false);
        rt.Step(kFrame);
    }
    // Walks the runtime's objects instead of asking the manager, so a duplicate panel that the
    // manager's dictionaries do not hold would still be counted.
    int PanelsMade(const char* typeName) const {
        int n = 0;
        for (ry::GameObject* o : rt.Objects())
            for (const auto& c : o->Components())
                if (std::string(c->TypeName()) == typeName)
                    ++n;
        return n;
    }
    // The manager's record and the object's real state must agree; a panel listed as shown under
    // an inactive parent does not pass.
    bool Shown(UIPanelID id) const {
        game::UIBasePanel* p = manager->PanelOf(id);
        return manager->IsShown(id) && p && p->GetGameObject().ActiveInHierarchy();
    }

    ry::Runtime rt;
    UIPanelManager* manager = nullptr;
};

}  // namespace

TEST_F(PanelScene, TheManagerMakesItsRootsAndShowsTheMainPanel) {
    ry::Transform& root = manager->GetTransform();
    // -1 stands for not found. The check that above is at least 0 must come before the order
    // check: with above missing and normal at index 0, -1 + 1 == 0 would pass.
    int above = -1;
    int normal = -1;
    for (int i = 0; i < root.ChildCount(); ++i) {
        if (root.GetChild(i) == manager->transUIRootForKeepAbove.Get())
            above = i;
        if (root.GetChild(i) == manager->transUIRootForNormal.Get())
            normal = i;
    }
    ASSERT_GE(above, 0);
    EXPECT_EQ(above + 1, normal) << "made in that order, the normal root the later sibling";
    EXPECT_EQ("UIRootForKeepAbove", root.GetChild(above)->GetGameObject().Name());
    EXPECT_EQ("UIRootForNormal", root.GetChild(normal)->GetGameObject().Name());
    EXPECT_EQ(UIPanelManager::Instance(), manager);
    EXPECT_TRUE(Shown(UIPanelID::ID_MainPanel));
    game::UIBasePanel* main = manager->PanelOf(UIPanelID::ID_MainPanel);
    EXPECT_EQ(main, manager->curDisplayUIPanel.Get());
    EXPECT_EQ(manager->transUIRootForKeepAbove.Get(), main->GetTransform().Parent()) << "it is always above";
    EXPECT_NE(ButtonOn(UIPanelID::ID_MainPanel, "StopBtn"), nullptr);
    EXPECT_FALSE(manager->IsGamePaused());
    EXPECT_FLOAT_EQ(1.0f, ry::Time::TimeScale());
}

TEST_F(PanelScene, TheStopPanelOverTheMainPanelHidesItAndBothStayMade) {
    manager->ShowUIPanel(UIPanelID::ID_StopPanel);
    EXPECT_TRUE(Shown(UIPanelID::ID_StopPanel));
    EXPECT_FALSE(Shown(UIPanelID::ID_MainPanel));
    // Looks at the panel's own flag, which tells that the panel itself was switched off and not
    // merely a parent of it.
    EXPECT_FALSE(manager->PanelOf(UIPanelID::ID_MainPanel)->GetGameObject().ActiveSelf());
    // The two dictionaries differ on purpose: one keeps every panel made so far (main and stop, so
    // 2), the other just those on show (stop, so 1).
    EXPECT_EQ(2u, manager->allUIPanelDict.size());
    EXPECT_EQ(1u, manager->showedUIPanelDict.size());
    EXPECT_TRUE(manager->IsGamePaused());
    EXPECT_FLOAT_EQ(0.0f, ry::Time::TimeScale());

    manager->ShowUIPanel(UIPanelID::ID_MainPanel);  // the cached one comes back
    EXPECT_EQ(1, PanelsMade("UIMainPanel"));
    EXPECT_TRUE(Shown(UIPanelID::ID_MainPanel));
    EXPECT_FLOAT_EQ(1.0f, ry::Time::TimeScale());
}

TEST_F(PanelScene, APanelShownTwiceInARowIsMadeOnceAndShownOnce) {
    manager->ShowUIPanel(UIPanelID::ID_PlayerPanel);
    // The pointer is kept so that the second call can be shown to return the same panel and not an
    // equal replacement.
    game::UIBasePanel* first = manager->PanelOf(UIPanelID::ID_PlayerPanel);
    manager->ShowUIPanel(UIPanelID::ID_PlayerPanel);
    rt.Step(kFrame);
    EXPECT_EQ(1, PanelsMade("UIPlayerPanel"));
    EXPECT_EQ(first, manager->PanelOf(UIPanelID::ID_PlayerPanel));
    EXPECT_EQ(1u, manager->showedUIPanelDict.size());
}

TEST_F(PanelScene, HidingAPanelThatIsNotShownIsReportedAndChangesNothing) {
    ry::LogCapture log;
    manager->HideUIPanel(UIPanelID::ID_StopPanel);
    EXPECT_TRUE(log.Contains("ID_StopPanel没有显示，无法隐藏"));
    EXPECT_TRUE(Shown(UIPanelID::ID_MainPanel));
    EXPECT_EQ(1u, manager->showedUIPanelDict.size());

    // No panel for ID_None: nothing is stored or shown, and the shown panel stays.
    manager->ShowUIPanel(UIPanelID::ID_None);
    // count() is used because looking the key up with operator[] would itself insert an entry.
    EXPECT_EQ(0u, manager->allUIPanelDict.count(UIPanelID::ID_None));
    EXPECT_TRUE(Shown(UIPanelID::ID_MainPanel));
}

TEST_F(PanelScene, AMissingTemplateIsReportedAndNothingIsStored) {
    inputtest::ScratchDirectory empty;
    // The content root is shared by the whole process. It points at an empty directory just for
    // this one call and is put back before the checks, so later loads find their templates again.
    const std::string content = ry::Resources::ContentRoot();
    ry::Resources::SetContentRoot(empty.Path());
    ry::LogCapture log;
    manager->ShowUIPanel(UIPanelID::ID_StopPanel);
    ry::Resources::SetContentRoot(content);
    EXPECT_TRUE(log.Contains("资源Prefabs/UIPanelPrefabs/StopPanel不存在"));
    EXPECT_EQ(0u, manager->allUIPanelDict.count(UIPanelID::ID_StopPanel));
    EXPECT_TRUE(Shown(UIPanelID::ID_MainPanel)) << "the main panel is not hidden for a panel that does not exist";
    EXPECT_FALSE(manager->IsGamePaused());
}

TEST_F(PanelScene, EachPanelsButtonsGoWhereTheySay) {
    struct Step {
        UIPanelID on;
        const char* button;
        UIPanelID shows;
        bool paused;
    };
    // The rows form one walk, and their order matters: each row's starting panel is the one the
    // row before it leads to, and the first starts from the main panel. A new row has to keep that
    // chain.
    const Step steps[] = {
        {UIPanelID::ID_MainPanel, "StopBtn", UIPanelID::ID_StopPanel, true},
        {UIPanelID::ID_StopPanel, "SettingGame", UIPanelID::ID_SettingPanel, true},
        {UIPanelID::ID_SettingPanel, "BackBtn", UIPanelID::ID_StopPanel, true},
        {UIPanelID::ID_StopPanel, "BackToGame", UIPanelID::ID_MainPanel, false},
        {UIPanelID::ID_MainPanel, "playerBtn", UIPanelID::ID_PlayerPanel, true},
        {UIPanelID::ID_PlayerPanel, "CancelBtn", UIPanelID::ID_MainPanel, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        // A fresh capture for each row, so the error count belongs to this click alone.
        ry::LogCapture log;
        Click(s.on, s.button);
        EXPECT_EQ(0, log.ErrorCount());
        EXPECT_TRUE(Shown(s.shows));
        EXPECT_FALSE(Shown(s.on));
        EXPECT_EQ(1u, manager->showedUIPanelDict.size());
        EXPECT_EQ(s.paused, manager->IsGamePaused());
        EXPECT_FLOAT_EQ(s.paused ? 0.0f : 1.0f, ry::Time::TimeScale());
        EXPECT_EQ(!s.paused, ry::Input::System().Controls().IsEnabled()) << "no stick or buttons over a menu";
    }
}

TEST_F(PanelScene, AMenuClosedOverControlsThatWereOffLeavesThemOff) {
    auto& controls = ry::Input::System().Controls();
    // The controls are off before the pause begins, so closing the menu must bring back the
    // earlier state instead of simply switching them on.
    controls.SetEnabled(false);  // a scene without the fight's stick and buttons
    Click(UIPanelID::ID_MainPanel, "StopBtn");
    Click(UIPanelID::ID_StopPanel, "BackToGame");
    // The result is saved first and the controls are switched back on before the checks, because
    // the tests that follow use the same input system.
    const bool onAfter = controls.IsEnabled();
    controls.SetEnabled(true);
    EXPECT_TRUE(Shown(UIPanelID::ID_MainPanel));
    EXPECT_FALSE(onAfter);
}

TEST_F(PanelScene, LeavingFromThePausePanelUnfreezesTheGameBeforeTheMenuLoads) {
    Click(UIPanelID::ID_MainPanel, "StopBtn");
    ASSERT_FLOAT_EQ(0.0f, ry::Time::TimeScale());
    // Clicked directly and not through Click(), which would step a frame: the time scale must be
    // back at 1 by the time the click returns.
    ButtonOn(UIPanelID::ID_StopPanel, "LeaveGame")->Click();
    EXPECT_FLOAT_EQ(1.0f, ry::Time::TimeScale());
    EXPECT_FALSE(Shown(UIPanelID::ID_StopPanel));
}

TEST_F(PanelScene, EscapeOrStartPausesAndResumesAndTheLevelClockStandsStillBetween) {
    rt.StepFrames(30, kFrame);
    PressEscape();
    EXPECT_TRUE(Shown(UIPanelID::ID_StopPanel));
    const float levelTime = ry::Time::TimeSinceLevelLoad();
    rt.StepFrames(120, kFrame);
    EXPECT_FLOAT_EQ(levelTime, ry::Time::TimeSinceLevelLoad()) << "no simulated time passes while paused";
    PressEscape();
    EXPECT_TRUE(Shown(UIPanelID::ID_MainPanel));
    rt.StepFrames(60, kFrame);
    // The frame of the second press begins frozen and adds nothing; its release frame runs, and 60
    // more follow, so 61 frames or about 1.017 s. The tolerance of 0.001 s is far below one
    // frame's 0.0167 s, so a single frame too many or too few fails.
    EXPECT_NEAR(levelTime + 61.0f * kFrame, ry::Time::TimeSinceLevelLoad(), 1e-3f);

    // From a sub-panel Escape goes back one step: settings -> pause -> game.
    PressEscape();
    Click(UIPanelID::ID_StopPanel, "SettingGame");
    PressEscape();
    EXPECT_TRUE(Shown(UIPanelID::ID_StopPanel));
    PressEscape();
    EXPECT_TRUE(Shown(UIPanelID::ID_MainPanel));
}

TEST_F(PanelScene, LosingTheWindowFocusPausesAndComingBackLeavesThePausePanelUp) {
    // No frame is stepped before the checks, so the pause panel has to appear within this call.
    rt.SetPaused(true);
    EXPECT_TRUE(Shown(UIPanelID::ID_StopPanel));
    EXPECT_FLOAT_EQ(0.0f, ry::Time::TimeScale());
    rt.SetPaused(false);
    rt.StepFrames(10, kFrame);
    EXPECT_TRUE(Shown(UIPanelID::ID_StopPanel));
    EXPECT_TRUE(manager->IsGamePaused());
}

// The time scale and the controls do not belong to the manager's object, so they would stay frozen
// and off after it is gone unless its teardown restores them.
TEST_F(PanelScene, TheManagerGoingWhilePausedLetsTheNextSceneRun) {
    PressEscape();
    ASSERT_FLOAT_EQ(0.0f, ry::Time::TimeScale());
    ry::Destroy(&manager->GetGameObject());
    rt.Step(kFrame);
    EXPECT_EQ(nullptr, UIPanelManager::Instance());
    EXPECT_FLOAT_EQ(1.0f, ry::Time::TimeScale());
    EXPECT_TRUE(ry::Input::System().Controls().IsEnabled());
}

// Not built on PanelScene, since HeroScene brings its own setup; hence the virtual input is
// cleared by hand at the end.
TEST(PanelPause, WhilePausedTheHeroTakesNoAttackInput) {
    player_test::HeroScene scene;
    game::Player* player = scene.MakeBareHero();
    ry::Instantiate(ry::Resources::Load("Prefabs/UI/UIPanels"));
    scene.Frames(3);
    UIPanelManager::Instance()->ShowUIPanel(UIPanelID::ID_StopPanel);
    scene.Tap('j');
    scene.Tap('k');
    scene.Frames(5);
    EXPECT_TRUE(player->ComboProgress().empty());
    UIPanelManager::Instance()->ShowUIPanel(UIPanelID::ID_MainPanel);
    scene.Frames(2);
    EXPECT_TRUE(player->ComboProgress().empty()) << "nothing pressed during the pause bursts out now";
    // The counter-check: the same key now gives one combo entry, so the empty results above come
    // from the pause and not from a hero that could not attack at all.
    scene.Tap('j');
    EXPECT_EQ(1u, player->ComboProgress().size());
    ry::Input::System().ClearVirtual();
}

TEST(UIUtils, FindChildLooksBelowDirectChildrenDepthFirstAndAddChildResetsThePose) {
    ry::Runtime rt;
    ry::GameObject* root = rt.CreateGameObject("Root");
    ry::GameObject* a = rt.CreateGameObject("A", &root->GetTransform());
    ry::GameObject* b = rt.CreateGameObject("B", &root->GetTransform());
    // The tree is Root with the children A, B and Target; A holds Deep and Target, and B holds
    // Deeper, which holds another Deep. Both searched names occur twice, so the results reveal the
    // search order.
    ry::GameObject* deepInA = rt.CreateGameObject("Deep", &a->GetTransform());
    rt.CreateGameObject("Deep", &rt.CreateGameObject("Deeper", &b->GetTransform())->GetTransform());
    ry::GameObject* directB = rt.CreateGameObject("Target", &root->GetTransform());
    rt.CreateGameObject("Target", &a->GetTransform());

    EXPECT_EQ(&deepInA->GetTransform(), game::UIUtils::findChild(&root->GetTransform(), "Deep"))
        << "a grandchild, the first in depth-first order";
    // A comes before the direct Target among Root's children, so a plain depth-first walk would
    // meet A's Target first. All direct children must be tried before any of them is descended
    // into.
    EXPECT_EQ(&directB->GetTransform(), game::UIUtils::findChild(&root->GetTransform(), "Target"))
        << "a direct child comes before a deeper one";
    // A slash in the name is followed as a path, from A to its child Deep.
    EXPECT_EQ(&deepInA->GetTransform(), game::UIUtils::findChild(&root->GetTransform(), "A/Deep"));
    EXPECT_EQ(nullptr, game::UIUtils::findChild(&root->GetTransform(), "Nowhere"));
    EXPECT_EQ(nullptr, game::UIUtils::findChild(nullptr, "A"));

    // Position, scale and rotation are all moved off their defaults first, so that each reset can
    // be seen.
    b->GetTransform().SetPosition({3.0f, 4.0f, 5.0f});
    b->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    b->GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    game::UIUtils::addChildToParent(&a->GetTransform(), &b->GetTransform());
    EXPECT_EQ(&a->GetTransform(), b->GetTransform().Parent());
    EXPECT_FLOAT_EQ(0.0f, ry::Math::Magnitude(b->GetTransform().LocalPosition()));
    EXPECT_FLOAT_EQ(1.0f, b->GetTransform().LocalScale().x);
    EXPECT_NEAR(0.0f, ry::Math::Angle(ry::Math::Identity(), b->GetTransform().LocalRotation()), 1e-3f);
}
