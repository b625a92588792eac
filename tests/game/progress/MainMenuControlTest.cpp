// The menu: the new player's status, upgrades for coins and gems, the hidden top-level offers,
// lives for coins, the shop when a price is not met, and the "Menu" start.
#include <gtest/gtest.h>

#include "tests/game/progress/ProgressFixture.h"

using namespace progresstest;
using game::InitScript;
using game::MainMenuControl;
using game::SavedProgress;

namespace {

class Menu : public ProgressTest {};

// A first run's starting values (as the first-run screen writes them).
void NewPlayer() {
    SavedProgress::SetInt(SavedProgress::RyvaneDamageLevel, 4);
    SavedProgress::SetInt(SavedProgress::RyvaneHeathLevel, 3);
    SavedProgress::SetInt(SavedProgress::RyvaneCriticalLevel, 2);
    SavedProgress::SetInt(SavedProgress::Lifes, 5);
}

// A menu with its managers, lives and quests, already one frame old when the constructor returns.
// A test must save levels, lives and the like before it builds one, because the first status is
// shown from what the store holds by then.
struct MenuWorld : ProgressWorld {
    MainMenuControl* menu = nullptr;
    game::MissionControl* missions = nullptr;
    explicit MenuWorld(int coins = 0, int gems = 0) {
        // The balances go into the store before Managers() builds the objects that read them. This
        // overwrites coins or gems a test saved earlier, so they have to be passed as arguments.
        SavedProgress::SetInt(SavedProgress::Coins(0), coins);
        SavedProgress::SetInt(SavedProgress::Gems(0), gems);
        Managers();
        rt->CreateGameObject("Lives")->AddComponent<InitScript>();
        missions = Missions();
        menu = Menu();
        Frames(1);
    }
    // Counts the active markers only. A level lights one marker more than its number, since marker
    // 0 is lit too: level 4 shows 5.
    int MarkersOn(const std::vector<ry::Ref<ry::GameObject>>& markers) const {
        int n = 0;
        for (const auto& m : markers)
            n += Active(m) ? 1 : 0;
        return n;
    }
};

TEST_F(Menu, ANewPlayersStatus) {
    NewPlayer();
    MenuWorld w;
    MainMenuControl* m = w.menu;
    EXPECT_EQ(m->DamageLevel, 4);
    EXPECT_EQ(w.TextOf(m->PriceTextDamage), "500") << "the price of level 5";
    EXPECT_EQ(m->HealthLevel, 3);
    EXPECT_EQ(w.TextOf(m->PriceTextHealth), "400");
    EXPECT_EQ(m->CriticalLevel, 2);
    EXPECT_EQ(w.TextOf(m->PriceTextCritical), "300");
    // Markers 0 to 4 for level 4.
    EXPECT_EQ(w.MarkersOn(m->AvaibleDamageObj), 5);
    EXPECT_EQ(w.TextOf(m->DamageTextLevel), "40");
    EXPECT_EQ(w.TextOf(m->HealthTextValue), "160");
    EXPECT_EQ(w.TextOf(m->CriticalTextValue), "2.2");
    for (int s = 0; s < MainMenuControl::kSkillCount; ++s) {
        EXPECT_EQ(m->SkillLevel[static_cast<size_t>(s)], 0);
        EXPECT_EQ(w.TextOf(m->PriceTextSkill[static_cast<size_t>(s)]), "10") << "PriceUpgradeSkill[1]";
    }
    EXPECT_EQ(w.TextOf(m->liveText), "5/5");
    EXPECT_EQ(w.TextOf(m->coinText), "0");
    EXPECT_TRUE(w.Active(m->Tutorial)) << "world 1's first level is not won yet";
}

TEST_F(Menu, BuyingDamageFromEightToNineHidesTheOffer) {
    NewPlayer();
    SavedProgress::SetInt(SavedProgress::RyvaneDamageLevel, 8);
    // Level 9 costs 900, so 1000 coins leave 100.
    MenuWorld w(1000);
    MainMenuControl* m = w.menu;
    // The offer is hidden through the object that holds the price text, so the holder is checked
    // and not the text.
    EXPECT_TRUE(w.HolderActive(m->PriceTextDamage));
    // The handler is reached by its name here, which also checks that the name is registered;
    // further down it is called directly.
    m->CallByName("btnUpgradeDamage");
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::RyvaneDamageLevel), 9);
    EXPECT_EQ(w.coins->Coins(), 100);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::CheckQuest(1)), 1);
    EXPECT_FALSE(w.HolderActive(m->PriceTextDamage));
    EXPECT_EQ(w.MarkersOn(m->AvaibleDamageObj), 10) << "markers 0 ... 9";
    // A press that reaches the handler at the top level buys nothing (no price past the table).
    m->btnUpgradeDamage();
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::RyvaneDamageLevel), 9);
    EXPECT_EQ(w.coins->Coins(), 100);
    // A closed shop shows that the top level is not handled as a price that was not met.
    EXPECT_FALSE(w.Active(m->PanelShop));
}

TEST_F(Menu, TwoSkillUpgradesRaiseTheShownDamageByTwo) {
    NewPlayer();
    MenuWorld w(0, 100);
    MainMenuControl* m = w.menu;
    EXPECT_EQ(w.TextOf(m->DamageTextLevel), "40");
    // Each first skill level costs 10 gems and adds 1 to the shown damage, so two of them take 100
    // gems to 80 and the damage from 40 to 42. The two skills differ to show that the bonus is
    // summed over skills.
    m->CallByName("btnUpgradeSkill2");
    m->CallByName("btnUpgradeSkill6");
    EXPECT_EQ(w.TextOf(m->DamageTextLevel), "42");
    EXPECT_EQ(w.gems->Gems(), 80);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::SkillLevel(2)), 1);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::SkillLevel(6)), 1);
    // Both counters move once for each upgrade, whichever skill it was.
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::CheckUpgradeSkill), 2);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::CheckQuest(3)), 2);
    // The price texts count from 0 while the skills count from 1, so index 1 is skill 2, now
    // offering its second level.
    EXPECT_EQ(w.TextOf(m->PriceTextSkill[1]), "20");
}

TEST_F(Menu, APriceNotMetOpensTheShopAndSpendsNothing) {
    NewPlayer();
    // One coin and one gem short of the prices, the closest balances that must still be refused.
    MenuWorld w(499, 9);
    MainMenuControl* m = w.menu;
    m->btnUpgradeDamage();  // 500 needed
    m->UpgradeSkill(1);     // 10 needed
    EXPECT_EQ(w.coins->Coins(), 499);
    EXPECT_EQ(w.gems->Gems(), 9);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::RyvaneDamageLevel), 4);
    EXPECT_TRUE(w.Active(m->PanelTransition)) << "the shop opens behind the cover";
    // Longer than the 61 frames a full cover cycle takes, so the cover has gone and the shop is
    // left showing.
    w.rt->StepFrames(70, kFrame);
    EXPECT_TRUE(w.Active(m->PanelShop));
    EXPECT_FALSE(w.Active(m->PanelTransition));
}

TEST_F(Menu, LivesForCoins) {
    struct Case {
        int coins;
        bool refilled;
    };
    // The refill costs 1500 coins: 1499 is one short and must leave coins and lives as they were,
    // 1500 pays exactly and ends at 0.
    for (const Case& c : {Case{1499, false}, Case{1500, true}}) {
        ry::Prefs::DeleteAll();
        // InitScript::Lifes is static and outlives the world of the previous pass, so clearing the
        // store alone is not enough.
        ResetLives();
        NewPlayer();
        // Has to follow NewPlayer(), which stores 5 lives. With full lives the panel would not
        // open.
        SavedProgress::SetInt(SavedProgress::Lifes, 1);
        MenuWorld w(c.coins);
        MainMenuControl* m = w.menu;
        m->OpenBuyLive();
        EXPECT_TRUE(w.Active(m->PanelBuyLive));
        m->CallByName("BuyLife");
        // The panel closes whether or not the refill was paid for.
        EXPECT_FALSE(w.Active(m->PanelBuyLive));
        EXPECT_EQ(InitScript::Lifes, c.refilled ? 5 : 1) << c.coins;
        EXPECT_EQ(w.coins->Coins(), c.refilled ? 0 : 1499) << c.coins;
        // No frame is stepped before this check, unlike the upgrades, where the shop waits for the
        // cover.
        EXPECT_EQ(w.Active(m->PanelShop), !c.refilled) << "the shop opens at once: " << c.coins;
        EXPECT_EQ(w.TextOf(m->liveText), c.refilled ? "5/5" : "1/5");
    }
}

TEST_F(Menu, OpenBuyLiveWithFullLivesDoesNothing) {
    NewPlayer();
    MenuWorld w;
    w.menu->OpenBuyLive();
    EXPECT_FALSE(w.Active(w.menu->PanelBuyLive));
    // The check made on the way to play must not offer lives either while all 5 are there.
    w.menu->CheckLivePlay();
    EXPECT_FALSE(w.Active(w.menu->PanelBuyLive));
}

TEST_F(Menu, MenuOneOpensOnTheMainMenuAfterOneCoverAndZeroOnTheTitle) {
    for (int menuKey : {0, 1}) {
        ry::Prefs::DeleteAll();
        ResetLives();
        NewPlayer();
        SavedProgress::SetInt(SavedProgress::Menu, menuKey);
        // A stored world level of 2 is what keeps the tutorial hidden below; a new player without
        // it sees the tutorial.
        SavedProgress::SetInt(SavedProgress::WorldLevel(1), 2);
        MenuWorld w;
        MainMenuControl* m = w.menu;
        // The constructor has already run the first frame, so the choice of panel is made by now.
        // With key 1 the main menu is active under the cover from the start, and the cover's end
        // must not change that.
        EXPECT_EQ(w.Active(m->PanelMainBg), menuKey == 0);
        EXPECT_EQ(w.Active(m->PanelMenu), menuKey == 1);
        EXPECT_EQ(w.Active(m->PanelTransition), menuKey == 1) << "the cover is up";
        EXPECT_FALSE(w.Active(m->Tutorial)) << "level 1 was won";
        w.rt->StepFrames(61, kFrame);  // one cover cycle: 0.5 s + 0.5 s
        EXPECT_FALSE(w.Active(m->PanelTransition));
        EXPECT_EQ(w.Active(m->PanelMenu), menuKey == 1);
        EXPECT_EQ(w.Active(m->PanelMainBg), menuKey == 0);
    }
}

TEST_F(Menu, BackMenuClosesEverySubPanel) {
    NewPlayer();
    MenuWorld w;
    MainMenuControl* m = w.menu;
    m->OpenPanelRyvane();
    // One full cover cycle passes before the next panel is asked for, so that each change is
    // complete when it is checked.
    w.rt->StepFrames(61, kFrame);
    EXPECT_TRUE(w.Active(m->PanelRyvane));
    m->OpenPanelQuest();
    w.rt->StepFrames(61, kFrame);
    EXPECT_TRUE(w.Active(m->PanelRyvane)) << "a sub-panel opens over the others";
    // Two sub-panels are open at this point, so closing only the latest one would leave
    // PanelRyvane active and fail below.
    m->BackMenu();
    w.rt->StepFrames(61, kFrame);
    EXPECT_TRUE(w.Active(m->PanelMenu));
    EXPECT_FALSE(w.Active(m->PanelRyvane));
    EXPECT_FALSE(w.Active(m->PanelQuest));
    EXPECT_FALSE(w.Active(m->PanelTransition));
}

}  // namespace
