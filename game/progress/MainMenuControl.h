// MainMenuControl: the menu scene ("MainMenu"). It switches between the title background, the main
// menu and its sub-panels (hero upgrades, skills, quests, shop, life purchase) behind a cover,
// shows the coin, gem and lives counters and sells upgrades: damage, health and critical (reach)
// for coins, six skills for gems. Every purchase is saved at once; the hero reads the levels when
// the next level starts.
//
// Levels: stats run from their first-run values up to 9 (the offer is hidden at 9), skills from 0
// up to 13. The price of reaching level i is entry i of the price array; the marker and value
// arrays are indexed by level. All of them are scene data.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/progress/SavedProgress.h"

namespace game {

class MainMenuControl : public ry::Component {
public:
    static constexpr int kTopStatLevel = 9;    // stats are not offered at this level or above
    static constexpr int kTopSkillLevel = 13;  // skills likewise
    static constexpr int kLifePrice = 1500;    // coins for all lives back
    static constexpr int kSkillCount = SavedProgress::kSkillCount;

    static MainMenuControl* Instance() { return s_Instance.Get(); }

    // Panels.
    ry::Ref<ry::GameObject> PanelMainBg;      // title background
    ry::Ref<ry::GameObject> PanelTransition;  // cover shown while panels switch
    ry::Ref<ry::GameObject> PanelMenu;
    ry::Ref<ry::GameObject> PanelRyvane;  // hero upgrades
    ry::Ref<ry::GameObject> PanelSkill;
    ry::Ref<ry::GameObject> PanelQuest;
    ry::Ref<ry::GameObject> PanelShop;
    ry::Ref<ry::GameObject> PanelDialog;
    ry::Ref<ry::GameObject> PanelBuyLive;  // life purchase
    ry::Ref<ry::GameObject> Tutorial;      // first-level hint

    // Counters.
    ry::Ref<ry::Text> coinText;
    ry::Ref<ry::Text> gemText;
    int coinCount = 0;  // cached balances (RefreshCoin)
    int gemCount = 0;
    ry::Ref<ry::Text> liveText;

    // Stat upgrades.
    std::vector<int> PriceUpgradeDamage;
    std::vector<int> PriceUpgradeHealth;
    std::vector<int> PriceUpgradeCritical;
    int DamageLevel = 0;  // cached levels (CheckStatus)
    int HealthLevel = 0;
    int CriticalLevel = 0;
    ry::Ref<ry::Text> PriceTextDamage;
    ry::Ref<ry::Text> PriceTextHealth;
    ry::Ref<ry::Text> PriceTextCritical;
    std::vector<ry::Ref<ry::GameObject>> AvaibleDamageObj;  // level markers
    std::vector<ry::Ref<ry::GameObject>> AvaibleHealthObj;
    std::vector<ry::Ref<ry::GameObject>> AvaibleCriticalObj;
    std::vector<int> DamageLevelValue;  // values shown for each level
    std::vector<int> HealthLevelValue;
    std::vector<float> CriticalLevelValue;
    ry::Ref<ry::Text> DamageTextLevel;
    ry::Ref<ry::Text> HealthTextValue;
    ry::Ref<ry::Text> CriticalTextValue;

    // Skills (skill n at index n - 1).
    std::vector<int> PriceUpgradeSkill;  // shared by all six
    std::array<int, kSkillCount> SkillLevel{};
    std::array<ry::Ref<ry::Text>, kSkillCount> PriceTextSkill;
    std::array<std::vector<ry::Ref<ry::GameObject>>, kSkillCount> AvaiableSkillObj;

    bool GameBack = false;  // not read
    int levelnum = 0;       // highest unlocked level of world 1 (not read)
    int checkQuest1 = 0;
    int checkQuest3 = 0;
    int checkQuest8 = 0;
    int checkQuest9 = 0;
    int checkUpgradeSkill = 0;

    MainMenuControl();

    template <class F>
    void Fields(F& f);

    // Buttons.
    void btnUpgradeDamage();
    void btnUpgradeHealth();
    void btnUpgradeCritical();
    void UpgradeSkill(int n);  // skill n = 1 .. 6
    template <int N>
    void btnUpgradeSkill() {
        UpgradeSkill(N);
    }
    void OpenPanelMenu();
    void OpenPanelRyvane();
    void OpenPanelSkill();
    void OpenPanelQuest();
    void OpenPanelShop();
    void BackMenu();
    void OpenBuyLive();
    void CloseBuyLive();
    void CheckLivePlay();
    void BuyLife();
    void ClickRewardAds();
    // Counters from the balances and lives.
    void RefreshCoin();
    // Every upgrade display and the quests.
    void CheckStatus();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "MainMenuControl"; }

private:
    struct StatRefs {
        std::vector<int>& prices;
        int& level;
        ry::Ref<ry::Text>& priceText;
        std::vector<ry::Ref<ry::GameObject>>& markers;
        IntKey key;
        const char* name;
    };
    StatRefs Damage();
    StatRefs Health();
    StatRefs Critical();
    void UpgradeStat(const StatRefs& stat);
    void ShowStat(const StatRefs& stat);
    void ShowLevel(int level, int topLevel, const std::vector<int>& prices, ry::Text* priceText,
                   std::vector<ry::Ref<ry::GameObject>>& markers, const char* what);
    void OpenPanel(ry::Ref<ry::GameObject> panel);
    ry::Routine SwitchPanel(ry::Ref<ry::GameObject> panel);
    ry::Routine SwitchBack();
    template <int... N>
    void ListSkillButtons(std::integer_sequence<int, N...>);

    static inline ry::Ref<MainMenuControl> s_Instance;
};

namespace menu_fields {
extern const char* const kSkillLevel[MainMenuControl::kSkillCount];
extern const char* const kPriceTextSkill[MainMenuControl::kSkillCount];
extern const char* const kAvaiableSkillObj[MainMenuControl::kSkillCount];
}  // namespace menu_fields

template <class F>
void MainMenuControl::Fields(F& f) {
    f("PanelMainBg", PanelMainBg);
    f("PanelTransition", PanelTransition);
    f("PanelMenu", PanelMenu);
    f("PanelRyvane", PanelRyvane);
    f("PanelSkill", PanelSkill);
    f("PanelQuest", PanelQuest);
    f("PanelShop", PanelShop);
    f("PanelDialog", PanelDialog);
    f("PanelBuyLive", PanelBuyLive);
    f("Tutorial", Tutorial);
    f("coinText", coinText);
    f("gemText", gemText);
    f("coinCount", coinCount);
    f("gemCount", gemCount);
    f("liveText", liveText);
    f("PriceUpgradeDamage", PriceUpgradeDamage);
    f("PriceUpgradeHealth", PriceUpgradeHealth);
    f("PriceUpgradeCritical", PriceUpgradeCritical);
    f("DamageLevel", DamageLevel);
    f("HealthLevel", HealthLevel);
    f("CriticalLevel", CriticalLevel);
    f("PriceTextDamage", PriceTextDamage);
    f("PriceTextHealth", PriceTextHealth);
    f("PriceTextCritical", PriceTextCritical);
    f("AvaibleDamageObj", AvaibleDamageObj);
    f("AvaibleHealthObj", AvaibleHealthObj);
    f("AvaibleCriticalObj", AvaibleCriticalObj);
    f("DamageLevelValue", DamageLevelValue);
    f("HealthLevelValue", HealthLevelValue);
    f("CriticalLevelValue", CriticalLevelValue);
    f("DamageTextLevel", DamageTextLevel);
    f("HealthTextValue", HealthTextValue);
    f("CriticalTextValue", CriticalTextValue);
    f("PriceUpgradeSkill", PriceUpgradeSkill);
    for (int i = 0; i < kSkillCount; ++i) {
        f(menu_fields::kSkillLevel[i], SkillLevel[static_cast<size_t>(i)]);
        f(menu_fields::kPriceTextSkill[i], PriceTextSkill[static_cast<size_t>(i)]);
        f(menu_fields::kAvaiableSkillObj[i], AvaiableSkillObj[static_cast<size_t>(i)]);
    }
    f("GameBack", GameBack);
    f("levelnum", levelnum);
}

}  // namespace game
