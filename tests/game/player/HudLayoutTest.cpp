// The fighting screen fits every screen shape: during a bot fight in the Sandbox, mid-combo, at
// 1280x720, 2560x1440, 1080x2340 (a 9:19.5 phone upright) and 2340x1080 (the same phone turned),
// every on-screen control (the stick, X, O, roll, every button) and every HUD panel (the hero's
// panel, the hit counter, the combo row, the skill picture) lies inside the screen, none overlaps
// another, and the hero is not behind any of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/agent/Agent.h"
#include "game/bot/BotPilot.h"
#include "game/player/MainPanelCtrl.h"
#include "game/player/Player.h"
#include "tests/game/player/PlayerTestScene.h"

using namespace game;

namespace {

struct Box {
    std::string name;
    ry::UiRect rect;
};

bool Overlap(const ry::UiRect& a, const ry::UiRect& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

std::string Text(const ry::UiRect& r) {
    return "[" + std::to_string(static_cast<int>(r.xMin)) + ", " + std::to_string(static_cast<int>(r.yMin)) + " .. " +
           std::to_string(static_cast<int>(r.xMax)) + ", " + std::to_string(static_cast<int>(r.yMax)) + "]";
}

ry::UiRect Square(const ry::TouchControls::PixelCircle& c) {
    return {c.centre.x - c.radius, c.centre.y - c.radius, c.centre.x + c.radius, c.centre.y + c.radius};
}

class HudLayout : public testing::TestWithParam<ry::Vector2> {};

TEST_P(HudLayout, ControlsAndPanelsFitTheScreenApartAndOffTheHero) {
    const ry::Vector2 screen = GetParam();
    for (const char* key : player_test::kUpgradeKeys)
        ry::Prefs::DeleteKey(key);
    ry::Random::Seed(7);
    ry::LogCapture log;
    ry::Runtime rt;
    ry::InputSystem& input = ry::Input::System();
    input.ClearVirtual();
    input.SetScreenSize(screen.x, screen.y);
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Sandbox", error)) << error;
    BotPilot::Install(rt);
    ry::Camera* camera = ry::Camera::Main();
    ASSERT_NE(camera, nullptr);
    camera->SetAspect(screen.x / screen.y);

    // Mid-combo: the hit counter and at least two icons of the combo row showing.
    const Player* player = nullptr;
    bool midCombo = false;
    for (int frame = 0; frame < 3600 && !midCombo; ++frame) {
        rt.Step(player_test::kFrame);
        player = Player::Instance();
        midCombo = player && player->comboHitNum >= 2 && player->ComboProgress().size() >= 2;
    }
    ASSERT_TRUE(midCombo) << "the bot never got into a combo";
    ry::UiSystem::Get().LayoutNow();

    const ry::TouchControls& controls = input.Controls();
    std::vector<Box> boxes = {{"stick", Square(controls.StickPixels())},
                              {"X", Square(controls.ButtonPixels(ry::TouchButton::X))},
                              {"O", Square(controls.ButtonPixels(ry::TouchButton::O))},
                              {"roll", Square(controls.ButtonPixels(ry::TouchButton::Roll))}};
    const MainPanelCtrl* hud = MainPanelCtrl::Instance();
    ASSERT_NE(hud, nullptr);
    for (const char* panel : {"PlayerBgPanel", "ComboMessagePanel", "ComboProgressPanel", "SkillShowPanel"}) {
        const auto* rect = dynamic_cast<const ry::RectTransform*>(hud->GetTransform().FindDeep(panel));
        ASSERT_NE(rect, nullptr) << panel;
        if (rect->GetGameObject().ActiveInHierarchy())
            boxes.push_back({panel, rect->ScreenRect()});
    }
    // Every button on the screen (the pause button, the hero's panel button) counts too.
    int buttons = 0;
    for (const ry::Button* button : rt.FindObjectsOfType<ry::Button>())
        if (const auto* rect = dynamic_cast<const ry::RectTransform*>(&button->GetTransform()))
            if (button->GetGameObject().ActiveInHierarchy() && rect->ScreenRect().Width() > 0.0f) {
                boxes.push_back({"button " + button->GetGameObject().Name(), rect->ScreenRect()});
                ++buttons;
            }
    EXPECT_GE(buttons, 2) << "the pause and hero buttons of the level's main panel";
    EXPECT_GE(boxes.size(), 7u);
    const ry::UiRect whole{0.0f, 0.0f, screen.x, screen.y};
    for (size_t i = 0; i < boxes.size(); ++i) {
        const ry::UiRect& r = boxes[i].rect;
        EXPECT_TRUE(r.xMin >= whole.xMin && r.yMin >= whole.yMin && r.xMax <= whole.xMax && r.yMax <= whole.yMax)
            << boxes[i].name << " " << Text(r) << " is not wholly on the screen";
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(Overlap(r, boxes[j].rect))
                << boxes[i].name << " " << Text(r) << " overlaps " << boxes[j].name << " " << Text(boxes[j].rect);
    }
    // The hero, feet to head, is in the picture and behind none of them.
    const Agent* hero = player->Agent();
    ASSERT_NE(hero, nullptr);
    for (const float up : {0.1f, 0.9f, 1.7f}) {
        const ry::Vector3 p =
            camera->WorldToScreenPoint(hero->Position() + ry::Vector3(0.0f, up, 0.0f), screen.x, screen.y);
        const ry::Vector2 at(p.x, p.y);
        EXPECT_TRUE(whole.Contains(at)) << "the hero (" << up << " up) is off the screen at " << p.x << ", " << p.y;
        for (const Box& b : boxes)
            EXPECT_FALSE(b.rect.Contains(at))
                << "the hero (" << up << " up) is behind " << b.name << " " << Text(b.rect);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout,
                         testing::Values(ry::Vector2(1280, 720), ry::Vector2(2560, 1440), ry::Vector2(1080, 2340),
                                         ry::Vector2(2340, 1080)),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
