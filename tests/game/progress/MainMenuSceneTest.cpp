// The menu scene as tools/make_main_menu.py writes it (MenuPreview): it loads without a content
// error, every field of the menu and the quests is wired, and a new player's status, a purchase and
// a quest claim show on its panels.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/services/IAPButton.h"
#include "tests/game/progress/ProgressFixture.h"

using namespace progresstest;
using game::MainMenuControl;
using game::MissionControl;
using game::SavedProgress;

namespace {

class MainMenuScene : public ProgressTest {};

// The progress is stored before the scene loads, because the panels show what they find at their
// start. The world is used without its Managers() helper: the menu and the quests checked here
// come from the scene itself.
TEST_F(MainMenuScene, LoadsWiredAndShowsTheProgress) {
    SavedProgress::SetInt(SavedProgress::RyvaneDamageLevel, 4);
    SavedProgress::SetInt(SavedProgress::RyvaneHeathLevel, 3);
    SavedProgress::SetInt(SavedProgress::RyvaneCriticalLevel, 2);
    SavedProgress::SetInt(SavedProgress::Lifes, 5);
    SavedProgress::SetInt(SavedProgress::Coins(0), 1000);
    SavedProgress::SetInt(SavedProgress::CheckQuest(1), 1);
    // Opened before the load, so that errors logged while the scene is built are counted as well.
    ry::LogCapture log;
    ProgressWorld w;
    std::string error;
    ASSERT_TRUE(w.rt->LoadSceneNow("MenuPreview", error)) << error;
    w.Frames(2);
    EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back().text);

    MainMenuControl* menu = MainMenuControl::Instance();
    MissionControl* missions = MissionControl::Instance();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(missions, nullptr);
    EXPECT_TRUE(menu->PanelMainBg && menu->PanelMenu && menu->PanelShop && menu->PanelTransition);
    EXPECT_EQ(menu->AvaibleDamageObj.size(), 10u);
    EXPECT_EQ(menu->AvaiableSkillObj[5].size(), 14u);
    EXPECT_EQ(w.TextOf(menu->coinText), "1000");
    EXPECT_EQ(w.TextOf(menu->liveText), "5/5");
    // The scene carries its own tables: damage level 4 shows 36 here and 40 in the menu built by
    // the fixture, and level 5 costs 650 instead of 500. Changing the scene's numbers means
    // changing these.
    EXPECT_EQ(w.TextOf(menu->DamageTextLevel), "36");
    EXPECT_FALSE(ry::Input::System().Controls().IsEnabled()) << "no fight controls in the menu";
    for (const MissionControl::Quest& q : missions->quests) {
        EXPECT_TRUE(q.gemText && q.coinText && q.processText && q.progressFill);
        EXPECT_EQ(q.count.size(), 5u);
    }
    EXPECT_EQ(w.TextOf(missions->quests[0].processText), "1/1");

    menu->btnUpgradeDamage();  // level 5 costs 650
    EXPECT_EQ(w.TextOf(menu->coinText), "350");
    // The purchase raises quest 1's counter from 1 to 2, and the quest text follows without a
    // frame in between.
    EXPECT_EQ(w.TextOf(missions->quests[0].processText), "2/1");
    missions->CallByName("btnGetRewardQuest1");
    EXPECT_EQ(w.TextOf(missions->quests[0].processText), "2/3");
    // The claim pays 200 coins on top of the 350. The target moves on to 3 while the counter stays
    // at 2.
    EXPECT_EQ(w.TextOf(menu->coinText), "550");

    menu->OpenPanelShop();
    w.rt->StepFrames(61, kFrame);
    int shopButtons = 0;
    for (ry::IAPButton* b : w.rt->FindObjectsOfType<ry::IAPButton>(true)) {
        ++shopButtons;
        EXPECT_FALSE(b->priceText->GetText().empty()) << b->productId;
    }
    // The count also keeps the loop above from passing with no buttons found.
    EXPECT_EQ(shopButtons, 8);
}

}  // namespace
