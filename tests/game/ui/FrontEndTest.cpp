// The front-end screens: the game-start buttons (their log texts, the 0.8 s wait and the scene),
// a chapter button, the tips viewer's pages and chapter start, the quit button, and the five
// slide animations under the arrow keys.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ui/backBtnAnim.h"
#include "game/ui/bgMoveAnim.h"
#include "game/ui/dojoPanelCtrl.h"
#include "game/ui/exitGame.h"
#include "game/ui/helpPanelAnim.h"
#include "game/ui/selectBtnDown.h"
#include "game/ui/startPaneCtrl.h"
#include "game/ui/startPanelAnim.h"
#include "game/ui/tipPageCtrl.h"
#include "game/ui/toolBarAnim.h"

namespace {

// Drives the front-end components through the operations and keys that a player would use, and
// measures their waits in frames of one sixtieth of a second. The FrontEnd fixture gives each test
// a runtime and a canvas, while the table-driven tests make a new runtime for each case. Most
// components need a first frame before they are used, so tests step once and then act. Results are
// read from captured log lines, the active scene and element positions.
constexpr float kFrame = 1.0f / 60.0f;

class FrontEnd : public testing::Test {
protected:
    void SetUp() override {
        canvas = ry::RectTransform::CreateObject("Canvas");
        canvas->GetGameObject().AddComponent<ry::Canvas>();
        // Virtual keys are held by the input system and not by this fixture, so a key left down by
        // an earlier test would move the animations here.
        ry::Input::System().ClearVirtual();
    }
    void TearDown() override { ry::Input::System().ClearVirtual(); }

    // Without a parent the element goes under the canvas, which SetUp has to have made first.
    ry::RectTransform* Element(const char* name, ry::Transform* parent = nullptr) {
        return ry::RectTransform::CreateObject(name, parent ? parent : canvas);
    }
    ry::Text* TextOn(const char* name, const char* value) {
        ry::Text* t = Element(name)->GetGameObject().AddComponent<ry::Text>();
        t->SetText(value);
        return t;
    }
    // Frames stepped until the log has `fragment` (the frame it shows up in counts), or -1.
    int FramesUntilLogged(ry::LogCapture& log, const std::string& fragment, int limit = 200) {
        for (int n = 1; n <= limit; ++n) {
            // The step comes before the check, so text already in the log gives 1 and never 0. The
            // default limit of 200 frames is about 3.3 seconds.
            rt.Step(kFrame);
            if (log.Contains(fragment))
                return n;
        }
        return -1;
    }

    // A plain member, so it exists before SetUp creates the canvas and is destroyed with the
    // fixture after TearDown.
    ry::Runtime rt;
    ry::RectTransform* canvas = nullptr;
};

}  // namespace

TEST(FrontEndStart, GameStartButtonsLogTheirTextAndLoadTheirSceneAfterEightTenthsOfASecond) {
    struct Case {
        const char* name;
        const char* operation;
        const char* logText;
        const char* scene;
    };
    const Case cases[] = {
        {"easy", "OnEasyBtnDown", "简单模式", "Comics01"},
        {"middle", "OnMidBtnDown", "中等模式", "Comics01"},
        {"hard", "OnHardBtnDown", "困难模式", "Comics01"},
        {"dojo continue", "OnContinueBtnDown", "继续游戏", "dojo"},
        {"dojo start", "OnStartBtnDown", "开始道场模式", "dojo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A runtime for each case keeps the scene loaded by one case from ending the wait of the
        // next, since the first three all lead to Comics01.
        ry::Runtime local;
        ry::GameObject* o = local.CreateGameObject("Panel");
        // rfind with position 0 matches at the start of the string only, so a case name beginning
        // with "dojo" selects the dojo panel and any other name the start panel. Renaming a case
        // can change which component is tested.
        ry::Component* ctrl = std::string(c.name).rfind("dojo", 0) == 0
                                  ? static_cast<ry::Component*>(o->AddComponent<game::dojoPanelCtrl>())
                                  : static_cast<ry::Component*>(o->AddComponent<game::startPaneCtrl>());
        local.Step(kFrame);
        ry::LogCapture log;
        // The operation is called by name, so renaming it without updating its name binding stops
        // the case here.
        ASSERT_TRUE(ctrl->CallByName(c.operation));
        EXPECT_TRUE(log.Contains(c.logText));
        const std::string load = std::string("cannot load scene '") + c.scene + "'";
        int frames = 0;
        // "Comics01" is a scene of the game and loads; "dojo" is not (yet) and is refused.
        while (!log.Contains(load) && local.ActiveScene().Name() != c.scene && frames < 120) {
            local.Step(kFrame);
            ++frames;
        }
        // 0.8 × 60 = 48. If neither outcome occurs, the loop stops at 120 and this check fails.
        EXPECT_EQ(48, frames) << "0.8 s at 60 frames a second";
    }
}

TEST_F(FrontEnd, ContinueWaitsLogsWhereItWouldGoAndStaysOnTheScene) {
    auto* ctrl = rt.CreateGameObject("StartPanel")->AddComponent<game::startPaneCtrl>();
    rt.Step(kFrame);
    ry::LogCapture log;
    ctrl->OnContinueBtnDown();
    EXPECT_TRUE(log.Contains("继续游戏"));
    EXPECT_EQ(48, FramesUntilLogged(log, "根据本地存储的游戏进度到达对应关卡开场漫画场景"));
    // Half a second more, so that a load or a quit coming just after the log line would still be
    // noticed.
    rt.StepFrames(30, kFrame);
    EXPECT_FALSE(rt.QuitRequested());
    EXPECT_EQ(0, log.ErrorCount()) << "no scene was asked for";
}

TEST_F(FrontEnd, AChapterButtonOpensTheStoryOfItsChapter) {
    auto* button = Element("Chapter3")->GetGameObject().AddComponent<game::selectBtnDown>();
    // The chapter comes from the text and not from the object's name. The scene name pads it to
    // two digits, so "3" leads to Comics03.
    button->text = ry::Ref<ry::Text>(TextOn("Number", "3"));
    rt.Step(kFrame);
    ry::LogCapture log;
    button->OnSelectBtnDown();
    EXPECT_TRUE(log.Contains("进入第3章节"));
    // The scene is refused here, and the refusal is what reveals the name that was asked for.
    EXPECT_EQ(48, FramesUntilLogged(log, "cannot load scene 'Comics03'"));
}

TEST_F(FrontEnd, AChapterButtonWithoutANumberDoesNothing) {
    auto* bare = rt.CreateGameObject("NoText")->AddComponent<game::selectBtnDown>();
    // Two ways to have no number: bare has no text reference at all, and wrong has a text that is
    // not a number. Neither may start a load.
    auto* wrong = rt.CreateGameObject("Wrong")->AddComponent<game::selectBtnDown>();
    wrong->text = ry::Ref<ry::Text>(TextOn("Label", "../Secret"));
    rt.Step(kFrame);
    ry::LogCapture log;
    bare->OnSelectBtnDown();
    wrong->OnSelectBtnDown();
    // Sixty frames outlast the 48-frame wait of a working button, so a load that was merely
    // delayed would show up.
    rt.StepFrames(60, kFrame);
    EXPECT_FALSE(log.Contains("cannot load scene"));
    EXPECT_TRUE(log.Contains("reads '../Secret', not a chapter number"));
}

namespace {

// A viewer of three pages; the indicator shows the page's sprite.
struct Viewer {
    game::tipPageCtrl* ctrl = nullptr;
    ry::Image* indicator = nullptr;
    ry::Button* back = nullptr;
    ry::Button* last = nullptr;
    ry::Button* next = nullptr;
    ry::GameObject* play = nullptr;
};

Viewer MakeViewer(ry::RectTransform* canvas, const char* chapter) {
    Viewer v;
    ry::RectTransform* strip = ry::RectTransform::CreateObject("Strip", canvas);
    ry::RectTransform* page = ry::RectTransform::CreateObject("Page", canvas);
    v.indicator = page->GetGameObject().AddComponent<ry::Image>();
    auto button = [&](const char* name) {
        ry::RectTransform* b = ry::RectTransform::CreateObject(name, canvas);
        b->GetGameObject().AddComponent<ry::Image>();
        return b->GetGameObject().AddComponent<ry::Button>();
    };
    v.back = button("Back");
    v.last = button("Last");
    v.next = button("Next");
    v.play = &ry::RectTransform::CreateObject("PlayPanel", canvas)->GetGameObject();
    ry::Text* level = ry::RectTransform::CreateObject("Level", canvas)->GetGameObject().AddComponent<ry::Text>();
    level->SetText(chapter);
    strip->GetGameObject().SetActive(false);  // wired before it wakes, as content would be
    v.ctrl = strip->GetGameObject().AddComponent<game::tipPageCtrl>();
    // Pages are digit_1 to digit_3, so page n is found at pages[n - 1].
    for (int d = 1; d <= 3; ++d)
        v.ctrl->pages.push_back(ry::Sprite::Load("digit_" + std::to_string(d)));
    // The current page is worked out from the sprite the indicator shows. Starting it on pages[0]
    // is what makes the viewer open on page 1.
    v.indicator->SetSprite(v.ctrl->pages[0]);
    v.ctrl->curPageImage = ry::Ref<ry::Image>(v.indicator);
    v.ctrl->backBtn = ry::Ref<ry::Button>(v.back);
    v.ctrl->lastBtn = ry::Ref<ry::Button>(v.last);
    v.ctrl->nextBtn = ry::Ref<ry::Button>(v.next);
    v.ctrl->playPanel = ry::Ref<ry::GameObject>(v.play);
    v.ctrl->curLevelText = ry::Ref<ry::Text>(level);
    // Waking the strip comes last, so the component finds its pages, buttons and texts in place
    // when it starts.
    strip->GetGameObject().SetActive(true);
    return v;
}

}  // namespace

TEST_F(FrontEnd, TheViewerTurnsPagesOnlyWhereThereIsAPageAndSlidesAPageWidthEachTime) {
    Viewer v = MakeViewer(canvas, "1");
    rt.Step(kFrame);
    // The cast holds because MakeViewer creates the strip as a RectTransform.
    auto* strip = static_cast<ry::RectTransform*>(&v.ctrl->GetTransform());
    EXPECT_EQ(1, v.ctrl->CurPageNum());
    EXPECT_FALSE(v.back->IsInteractable());
    EXPECT_FALSE(v.last->IsInteractable());
    EXPECT_TRUE(v.next->IsInteractable());
    v.ctrl->LastPage();  // nothing before page 1
    // Ten frames, about 0.17 seconds, are enough for a slide to finish, so an unwanted move would
    // be visible in the position.
    rt.StepFrames(10, kFrame);
    EXPECT_EQ(1, v.ctrl->CurPageNum());
    EXPECT_FLOAT_EQ(0.0f, strip->AnchoredPosition().x);

    v.ctrl->NextPage();
    rt.StepFrames(10, kFrame);
    EXPECT_EQ(2, v.ctrl->CurPageNum());
    EXPECT_EQ(v.ctrl->pages[1], v.indicator->GetSprite());
    // Page n rests at -1280 × (n - 1): page 2 at -1280 and page 3 at -2560.
    EXPECT_NEAR(-1280.0f, strip->AnchoredPosition().x, 1e-3f);
    EXPECT_TRUE(v.back->IsInteractable());
    v.ctrl->NextPage();
    rt.StepFrames(10, kFrame);
    EXPECT_EQ(3, v.ctrl->CurPageNum());
    EXPECT_FALSE(v.next->IsInteractable()) << "the last page";
    // The operation is called directly although the button is disabled, so the refusal has to come
    // from the viewer itself.
    v.ctrl->NextPage();
    rt.StepFrames(10, kFrame);
    EXPECT_EQ(3, v.ctrl->CurPageNum());
    EXPECT_NEAR(-2560.0f, strip->AnchoredPosition().x, 1e-3f);

    v.ctrl->LastPage();
    rt.StepFrames(10, kFrame);
    EXPECT_EQ(2, v.ctrl->CurPageNum());
    EXPECT_NEAR(-1280.0f, strip->AnchoredPosition().x, 1e-3f);
    v.ctrl->FirstPage();
    rt.StepFrames(10, kFrame);
    EXPECT_EQ(1, v.ctrl->CurPageNum());
    EXPECT_NEAR(0.0f, strip->AnchoredPosition().x, 1e-3f);

    // A picture that is none of the pages is reported once, not every frame.
    ry::LogCapture log;
    // digit_9 is not among the three pages, so the lookup finds nothing and the page number
    // becomes -1.
    v.indicator->SetSprite(ry::Sprite::Load("digit_9"));
    rt.StepFrames(10, kFrame);
    EXPECT_EQ(-1, v.ctrl->CurPageNum());
    EXPECT_EQ(1, log.Count("没有该页"));
}

TEST(FrontEndViewer, StartingAChapterFromTheViewer) {
    struct Case {
        const char* chapter;
        const char* loads;  // null: nothing
        int frames;         // after the click
    };
    // Chapter 8 takes 18 frames for the 0.3 s and 60 for the second after it, 78 in all. Chapters
    // 9 and 0 log that they are entered but load nothing.
    const Case cases[] = {
        {"8", "MainMenu", 78},  // 0.3 s, "恭喜你通关了", 1 s more
        {"9", nullptr, 0},
        {"0", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        ry::Runtime local;
        ry::RectTransform* root = ry::RectTransform::CreateObject("Canvas");
        root->GetGameObject().AddComponent<ry::Canvas>();
        Viewer v = MakeViewer(root, c.chapter);
        local.Step(kFrame);
        EXPECT_EQ(std::stoi(c.chapter), v.ctrl->CurLevel());
        ry::LogCapture log;
        v.ctrl->LoadLevel();
        // The play panel is hidden at once, before any frame of the wait has passed.
        EXPECT_FALSE(v.play->ActiveSelf());
        int waited = 0;
        while (!log.Contains(std::string("进入章节") + c.chapter) && waited < 100) {
            local.Step(kFrame);
            ++waited;
        }
        EXPECT_EQ(18, waited) << "0.3 s";
        if (c.loads) {
            EXPECT_TRUE(log.Contains("恭喜你通关了"));
            // The count goes on from the 18 frames spent in the loop above, so it covers the whole
            // time since the click.
            int frames = 18;
            while (local.ActiveScene().Name() != c.loads && frames < 200) {
                local.Step(kFrame);
                ++frames;
            }
            EXPECT_EQ(c.frames, frames);
        } else {
            // Two seconds, twice as long as chapter 8 needs after its entry message, so a late
            // load would still be caught.
            local.StepFrames(120, kFrame);
            EXPECT_FALSE(log.Contains("cannot load scene"));
            EXPECT_FALSE(local.QuitRequested());
        }
    }
}

TEST_F(FrontEnd, QuitEndsTheProgramAfterTheFrameWithoutAsking) {
    auto* quit = rt.CreateGameObject("Quit")->AddComponent<game::exitGame>();
    rt.Step(kFrame);
    EXPECT_TRUE(quit->CallByName("ExitBtnDown"));
    // The request is visible right after the call, without another frame being stepped.
    EXPECT_TRUE(rt.QuitRequested());
    EXPECT_EQ(0, rt.ExitCode());
}

TEST_F(FrontEnd, SlideAnimationsMoveUnderTheArrowKeysAndTheirOperations) {
    struct Case {
        const char* name;
        int key;
        float anchoredX;  // of the element after 0.2 s
        float anchoredY;
    };
    auto* back = Element("Back")->GetGameObject().AddComponent<game::backBtnAnim>();
    auto* help = Element("Help")->GetGameObject().AddComponent<game::helpPanelAnim>();
    auto* bar = Element("Bar")->GetGameObject().AddComponent<game::toolBarAnim>();
    auto rectOf = [](ry::Component* c) { return static_cast<ry::RectTransform*>(&c->GetTransform()); };
    rt.Step(kFrame);
    // The key is down for one frame and then released for 14. Those 15 frames are 0.25 s, enough
    // for a 0.2 s slide to reach its end.
    auto press = [&](int key) {
        ry::Input::SetVirtualKey(key, true);
        rt.Step(kFrame);
        ry::Input::SetVirtualKey(key, false);
        rt.StepFrames(14, kFrame);
    };
    // The three elements listen to the same keys, so one press moves them together, and each has
    // its own end position.
    press(ry::Key::DownArrow);
    EXPECT_NEAR(825.0f, rectOf(back)->AnchoredPosition().x, 1e-3f);
    EXPECT_NEAR(-4300.0f, rectOf(help)->AnchoredPosition().x, 1e-3f);
    EXPECT_NEAR(-1.0f, rectOf(bar)->AnchoredPosition().y, 1e-3f);
    press(ry::Key::UpArrow);
    EXPECT_NEAR(455.0f, rectOf(back)->AnchoredPosition().x, 1e-3f);
    EXPECT_NEAR(0.0f, rectOf(help)->AnchoredPosition().x, 1e-3f);
    EXPECT_NEAR(-120.0f, rectOf(bar)->AnchoredPosition().y, 1e-3f);

    // Created after the earlier presses so that they do not move it. Its two targets are assigned
    // before its first frame.
    auto* start = Element("Start")->GetGameObject().AddComponent<game::startPanelAnim>();
    start->title = ry::Ref<ry::RectTransform>(Element("Title"));
    start->selectPanel = ry::Ref<ry::RectTransform>(Element("Select"));
    rt.Step(kFrame);
    start->MoveOut();
    // Thirteen frames are about 0.217 s, just over the length of the slide.
    rt.StepFrames(13, kFrame);
    EXPECT_NEAR(-875.0f, start->title->AnchoredPosition().x, 1e-3f);
    EXPECT_NEAR(1100.0f, start->selectPanel->AnchoredPosition().x, 1e-3f);
    // The Up arrow undoes MoveOut: the title returns to -350 and the select panel to 0.
    press(ry::Key::UpArrow);
    EXPECT_NEAR(-350.0f, start->title->AnchoredPosition().x, 1e-3f);
    EXPECT_NEAR(0.0f, start->selectPanel->AnchoredPosition().x, 1e-3f);

    // The backdrop moves in the world: down to y 1 on its first frame, away and back with scale.
    ry::GameObject* backdrop = rt.CreateGameObject("Backdrop");
    backdrop->GetTransform().SetPosition({0.0f, 5.0f, 10.0f});
    auto* bg = backdrop->AddComponent<game::bgMoveAnim>();
    // One frame more than the other waits, because the drop from y 5 begins on the backdrop's
    // first frame.
    rt.StepFrames(14, kFrame);
    EXPECT_NEAR(1.0f, backdrop->GetTransform().Position().y, 1e-3f);
    bg->MoveAway();
    rt.StepFrames(13, kFrame);
    EXPECT_NEAR(2.0f, backdrop->GetTransform().Position().x, 1e-3f);
    EXPECT_NEAR(2.0f, backdrop->GetTransform().Position().y, 1e-3f);
    // Moving away leaves the scale at 4 and coming back leaves it at 8, so the backdrop shrinks to
    // half size while it is away.
    EXPECT_NEAR(4.0f, backdrop->GetTransform().LocalScale().x, 1e-3f);
    // The Down arrow brings the backdrop back to x 0 and y 1, the place where its opening drop
    // ended and not the y 5 it was created at.
    press(ry::Key::DownArrow);
    EXPECT_NEAR(0.0f, backdrop->GetTransform().Position().x, 1e-3f);
    EXPECT_NEAR(1.0f, backdrop->GetTransform().Position().y, 1e-3f);
    EXPECT_NEAR(8.0f, backdrop->GetTransform().LocalScale().x, 1e-3f);
}
