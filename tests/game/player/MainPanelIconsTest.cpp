// The HUD's combo-progress icons are made when the HUD starts: typing combos, the longest
// included, makes no objects mid-fight, and the row still shows exactly the icons of the progress.
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/agent/Agent.h"
#include "game/agent/E_AttackType.h"
#include "game/player/MainPanelCtrl.h"
#include "game/player/Player.h"

using game::E_AttackType;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts switched-on children alone, because the row may also hold spare icons that are switched
// off.
int ActiveChildren(const ry::Transform& row) {
    int n = 0;
    for (const ry::Transform* child : row.Children())
        n += child->GetGameObject().ActiveSelf() ? 1 : 0;
    return n;
}

TEST(HudProgressIcons, TypingCombosMakesNoObjectsOnceTheHudHasStarted) {
    ry::Runtime rt;
    ry::GameObject* heroObject = rt.CreateGameObject("Hero");
    heroObject->AddComponent<game::Agent>();
    {
        ry::LogCapture quiet;  // a bare hero has no animation component
        heroObject->AddComponent<game::Player>();
    }
    ry::GameObject* hudObject = ry::Instantiate(ry::Resources::Load("Prefabs/UI/HUD"));
    ASSERT_NE(hudObject, nullptr);
    game::MainPanelCtrl* hud = hudObject->GetComponent<game::MainPanelCtrl>();
    {
        ry::LogCapture quiet;
        rt.Step(kFrame);
    }
    // Taken after the first frame, when the HUD has made its icons. The count covers all live
    // objects, so a new object of any kind would raise it.
    const int objects = ry::Object::LiveCount();
    const std::vector<E_AttackType> full(game::Player::kComboSteps, E_AttackType::X);
    // The full combo comes twice with an empty row between, so icons that were put away must be
    // found again and not made anew.
    const std::vector<std::vector<E_AttackType>> typed = {
        {E_AttackType::O}, {E_AttackType::O, E_AttackType::X}, full, {}, full, {E_AttackType::X}};
    for (const std::vector<E_AttackType>& progress : typed) {
        SCOPED_TRACE(testing::Message() << progress.size() << " inputs");
        hud->ComboProgressMessage(progress);
        rt.Step(kFrame);
        // The two extra icons are the start and end markers: one input shows 3, two show 4, and an
        // empty row shows none.
        const int icons = progress.empty() ? 0 : static_cast<int>(progress.size()) + 2;
        EXPECT_EQ(icons, hud->ProgressIconCount());
        EXPECT_EQ(icons, ActiveChildren(*hud->ProgressRow()));
        // Equality catches both directions: an icon made during typing and an icon destroyed when
        // the row gets shorter.
        EXPECT_EQ(objects, ry::Object::LiveCount()) << "no icon was made";
    }
}

}  // namespace
