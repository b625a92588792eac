// A small menu world for the progression tests: a runtime on a fixed wall clock with the scripted
// ad and store providers, the coin and gem managers, and builders for the lives counter, the
// quest panel and the menu with every panel, text and marker it uses. The store is in memory and
// emptied before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/FixedClock.h"
#include "engine/services/ScriptedAdsService.h"
#include "engine/services/ScriptedPurchaseService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/AdsController.h"
#include "game/progress/CoinManager.h"
#include "game/progress/GemManager.h"
#include "game/progress/IAPManager.h"
#include "game/progress/InitScript.h"
#include "game/progress/LIFESAddCounter.h"
#include "game/progress/MainMenuControl.h"
#include "game/progress/MissionControl.h"
#include "game/progress/SavedProgress.h"

namespace progresstest {

// Sets up the objects that the progression tests act on, without loading a scene. A test takes
// ProgressTest as its fixture, which clears the store and the lives, and then makes a
// ProgressWorld, whose constructor creates the runtime, its services and a canvas. Managers,
// Missions and Menu add their components when called, so coins and gems stay null until Managers
// has run. Time moves when a test calls Frames, in steps of kFrame, one sixtieth of a second. The
// static helpers at the end read the state of objects and texts and accept empty references.
constexpr float kFrame = 1.0f / 60.0f;

// These values are static, so they outlive any runtime and would carry over from one test to the
// next in the same process. Lives start at none under a cap of five, so a test that needs lives
// has to set them itself.
inline void ResetLives() {
    game::InitScript::Lifes = 0;
    game::InitScript::CapOfLife = 5;
    game::InitScript::RestLifeTimer = 0.0f;
    game::InitScript::DateOfExit.clear();
    game::InitScript::timeForReps.clear();
}

inline ry::StoreCatalogue TheCatalogue() {
    ry::StoreCatalogue c;
    // The identifier is the prefix plus the pack name, so "Gem50" is sold as
    // "com.ryvane.game.Gem50". ShopWorld::Buy joins the same prefix to its argument, so a changed
    // prefix has to change there too.
    for (const char* pack :
         {"Gem50", "Gem120", "Gem280", "Gem1500", "Coin5000", "Coin12000", "Coin28000", "Coin150000"})
        c.Add({std::string("com.ryvane.game.") + pack, pack, "$0.99"});
    c.Add({"com.ryvane.game.Mystery", "Mystery", "$9.99"});  // sold, but no pack of the game's
    return c;
}

// The unique_ptr rt is the owner here. The raw pointers refer to services handed to it and to
// objects living in it, so none of them may be used once the world is gone.
struct ProgressWorld {
    std::unique_ptr<ry::Runtime> rt;
    ry::FixedClock* clock = nullptr;
    ry::ScriptedAdsService* ads = nullptr;
    ry::ScriptedPurchaseService* store = nullptr;
    ry::RectTransform* canvas = nullptr;
    game::CoinManager* coins = nullptr;
    game::GemManager* gems = nullptr;

    // `ledgerDirectory` "" keeps the store's ledger in memory.
    explicit ProgressWorld(const std::string& ledgerDirectory = "") {
        rt = std::make_unique<ry::Runtime>();
        // The cast back to the concrete type holds because the object made in this same expression
        // is a FixedClock. Providing another kind of clock here without changing the cast would be
        // undefined behaviour. The two casts below depend on the same pairing.
        clock = &static_cast<ry::FixedClock&>(rt->ProvideService<ry::Clock>(std::make_unique<ry::FixedClock>()));
        ry::LocalAdsService::Settings settings;
        ads = &static_cast<ry::ScriptedAdsService&>(
            rt->ProvideService<ry::AdsService>(std::make_unique<ry::ScriptedAdsService>(settings)));
        // With a directory, the ledger outlives this world: a second world given the same
        // directory finds the purchases the first one left pending. The restart test in the store
        // tests is built on that.
        store = &static_cast<ry::ScriptedPurchaseService&>(rt->ProvideService<ry::PurchaseService>(
            std::make_unique<ry::ScriptedPurchaseService>(TheCatalogue(), ledgerDirectory)));
        // CreateObject is passed no runtime, so keep this after rt has been made. Texts and panels
        // built later hang under this canvas unless they are given another parent.
        canvas = ry::RectTransform::CreateObject("Canvas");
        canvas->GetGameObject().AddComponent<ry::Canvas>();
    }

    // A balance already in the store wins over these amounts: ShopWorld saves 100 coins, calls
    // this with the default 0, and its tests still start from 100.
    void Managers(int initialCoins = 0, int initialGems = 0) {
        coins = rt->CreateGameObject("Coins")->AddComponent<game::CoinManager>();
        coins->initialCoins = initialCoins;
        gems = rt->CreateGameObject("Gems")->AddComponent<game::GemManager>();
        gems->initialGems = initialGems;
    }

    // A null parent means the canvas, so canvas must be set before the first call.
    ry::Text* MakeText(const std::string& name, ry::Transform* parent = nullptr) {
        ry::RectTransform* r = ry::RectTransform::CreateObject(name, parent ? parent : canvas);
        return r->GetGameObject().AddComponent<ry::Text>();
    }
    // A text inside its own holder object (the offer / reward display that gets hidden).
    ry::Text* MakeHeldText(const std::string& name) {
        // The holder is what gets switched off, not the text, so HolderActive has to look at the
        // parent to tell whether the text is shown.
        ry::RectTransform* holder = ry::RectTransform::CreateObject(name + "Holder", canvas);
        return MakeText(name, holder);
    }
    ry::GameObject* MakePanel(const std::string& name, bool active = true) {
        ry::RectTransform* r = ry::RectTransform::CreateObject(name, canvas);
        r->GetGameObject().SetActive(active);
        return &r->GetGameObject();
    }
    // Markers start inactive, so one found active later was switched on by the code under test.
    // Names count from 0, and a count of 0 gives an empty list.
    std::vector<ry::Ref<ry::GameObject>> MakeMarkers(const std::string& name, int count) {
        std::vector<ry::Ref<ry::GameObject>> out;
        for (int i = 0; i < count; ++i)
            out.emplace_back(MakePanel(name + std::to_string(i), false));
        return out;
    }

    // Ten quests with targets 1, 3, 5, 8, 12 and rewards of 10 × (tier + 1) gems and 100 × (tier + 1) coins.
    game::MissionControl* Missions() {
        game::MissionControl* m = rt->CreateGameObject("Missions")->AddComponent<game::MissionControl>();
        for (int i = 0; i < game::MissionControl::kQuestCount; ++i) {
            game::MissionControl::Quest& q = m->quests[static_cast<size_t>(i)];
            // Object names count from 1 while the array counts from 0: quests[0] gets Gem1, Coin1,
            // Process1 and Fill1. This matches the saved quest keys, which run from 1 to 10.
            const std::string n = std::to_string(i + 1);
            q.count = {1, 3, 5, 8, 12};
            q.RewardGem = {10, 20, 30, 40, 50};
            q.RewardCoin = {100, 200, 300, 400, 500};
            // The gem text gets a holder, while the coin and process texts sit directly on the
            // canvas. HolderActive on those two would therefore report the canvas and not the
            // quest.
            q.gemText = ry::Ref<ry::Text>(MakeHeldText("Gem" + n));
            q.coinText = ry::Ref<ry::Text>(MakeText("Coin" + n));
            q.processText = ry::Ref<ry::Text>(MakeText("Process" + n));
            ry::RectTransform* fill = ry::RectTransform::CreateObject("Fill" + n, canvas);
            q.progressFill = ry::Ref<ry::Image>(fill->GetGameObject().AddComponent<ry::Image>());
        }
        return m;
    }

    // The menu: prices of level i are 100 × i coins (skills: 10 × i gems), values 10 × level
    // damage, 100 + 20 × level health, 2 + 0.1 × level reach.
    game::MainMenuControl* Menu() {
        game::MainMenuControl* m = rt->CreateGameObject("Menu")->AddComponent<game::MainMenuControl>();
        // This panel starts active and the nine after it start inactive, so a test can tell which
        // panels the menu has opened.
        m->PanelMainBg = ry::Ref<ry::GameObject>(MakePanel("PanelMainBg"));
        m->PanelTransition = ry::Ref<ry::GameObject>(MakePanel("PanelTransition", false));
        m->PanelMenu = ry::Ref<ry::GameObject>(MakePanel("PanelMenu", false));
        m->PanelRyvane = ry::Ref<ry::GameObject>(MakePanel("PanelRyvane", false));
        m->PanelSkill = ry::Ref<ry::GameObject>(MakePanel("PanelSkill", false));
        m->PanelQuest = ry::Ref<ry::GameObject>(MakePanel("PanelQuest", false));
        m->PanelShop = ry::Ref<ry::GameObject>(MakePanel("PanelShop", false));
        m->PanelDialog = ry::Ref<ry::GameObject>(MakePanel("PanelDialog", false));
        m->PanelBuyLive = ry::Ref<ry::GameObject>(MakePanel("PanelBuyLive", false));
        m->Tutorial = ry::Ref<ry::GameObject>(MakePanel("Tutorial", false));
        m->coinText = ry::Ref<ry::Text>(MakeText("CoinText"));
        m->gemText = ry::Ref<ry::Text>(MakeText("GemText"));
        m->liveText = ry::Ref<ry::Text>(MakeText("LiveText"));
        // Ten levels, 0 to 9, with the level as the index into each list. Level 0 costs nothing;
        // level 9 costs 900 coins and gives 90 damage, 280 health and a reach of 2.9. The marker
        // lists below have ten entries to match.
        for (int i = 0; i < 10; ++i) {
            m->PriceUpgradeDamage.push_back(100 * i);
            m->PriceUpgradeHealth.push_back(100 * i);
            m->PriceUpgradeCritical.push_back(100 * i);
            m->DamageLevelValue.push_back(10 * i);
            m->HealthLevelValue.push_back(100 + 20 * i);
            m->CriticalLevelValue.push_back(2.0f + 0.1f * static_cast<float>(i));
        }
        m->PriceTextDamage = ry::Ref<ry::Text>(MakeHeldText("PriceDamage"));
        m->PriceTextHealth = ry::Ref<ry::Text>(MakeHeldText("PriceHealth"));
        m->PriceTextCritical = ry::Ref<ry::Text>(MakeHeldText("PriceCritical"));
        m->AvaibleDamageObj = MakeMarkers("DamageMarker", 10);
        m->AvaibleHealthObj = MakeMarkers("HealthMarker", 10);
        m->AvaibleCriticalObj = MakeMarkers("CriticalMarker", 10);
        m->DamageTextLevel = ry::Ref<ry::Text>(MakeText("DamageValue"));
        m->HealthTextValue = ry::Ref<ry::Text>(MakeText("HealthValue"));
        m->CriticalTextValue = ry::Ref<ry::Text>(MakeText("CriticalValue"));
        // One price list, 0 to 130 gems, serves all the skills, while each skill has its own price
        // text and markers. The marker count of 14 below has to stay equal to the number of prices
        // here.
        for (int i = 0; i < 14; ++i)
            m->PriceUpgradeSkill.push_back(10 * i);
        for (int s = 0; s < game::MainMenuControl::kSkillCount; ++s) {
            // Slot s belongs to skill s + 1, so slot 0 holds PriceSkill1 and the Skill1 markers,
            // in line with the saved skill keys, which start at 1.
            m->PriceTextSkill[static_cast<size_t>(s)] =
                ry::Ref<ry::Text>(MakeHeldText("PriceSkill" + std::to_string(s + 1)));
            m->AvaiableSkillObj[static_cast<size_t>(s)] = MakeMarkers("Skill" + std::to_string(s + 1) + "Marker", 14);
        }
        return m;
    }

    void Frames(int n) { rt->StepFrames(n, kFrame); }
    // An empty reference counts as inactive, so a test expecting false also passes when the field
    // was never filled in.
    static bool Active(const ry::Ref<ry::GameObject>& o) { return o && o->ActiveSelf(); }
    static std::string TextOf(const ry::Ref<ry::Text>& t) { return t ? t->GetText() : std::string("<none>"); }
    // The chain stops at the first missing link, so a text without a parent gives false instead of
    // dereferencing null.
    static bool HolderActive(const ry::Ref<ry::Text>& t) {
        return t && t->GetTransform().Parent() && t->GetTransform().Parent()->GetGameObject().ActiveSelf();
    }
};

// Each test starts from an empty store and fresh lives.
class ProgressTest : public testing::Test {
protected:
    void SetUp() override {
        ry::Prefs::DeleteAll();
        ResetLives();
    }
    // A world declared in the test body is destroyed before this runs, so anything saved while it
    // shuts down is wiped as well.
    void TearDown() override {
        ry::Prefs::DeleteAll();
        ResetLives();
    }
};

}  // namespace progresstest
