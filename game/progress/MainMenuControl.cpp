/*
 * Runs the menu on top of the saved progress: levels and balances are copied into fields, shown,
 * and changed by the purchase buttons. An upgrade checks the cached balance, takes the price from
 * CoinManager or GemManager, saves the new level and the quest counters, then calls RefreshCoin
 * and CheckStatus, which reload the fields. CheckStatus also passes the balances on as quest
 * counters and has MissionControl refresh. OpenPanel and BackMenu change panels with timed
 * routines behind PanelTransition.
 */
#include "game/progress/MainMenuControl.h"

#include <charconv>
#include <string>

#include "engine/core/CharConv.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/progress/AdsController.h"
#include "game/progress/CoinManager.h"
#include "game/progress/GemManager.h"
#include "game/progress/InitScript.h"
#include "game/progress/MissionControl.h"

namespace game {

namespace menu_fields {
// Scene field names of skill n at index n - 1, used by the Fields template in the header.
// CheckStatus also passes these to ShowLevel as the label of its missing-price error.
const char* const kSkillLevel[MainMenuControl::kSkillCount] = {"Skill1Level", "Skill2Level", "Skill3Level",
                                                               "Skill4Level", "Skill5Level", "Skill6Level"};
const char* const kPriceTextSkill[MainMenuControl::kSkillCount] = {"PriceTextSkill_1", "PriceTextSkill_2",
                                                                   "PriceTextSkill_3", "PriceTextSkill_4",
                                                                   "PriceTextSkill_5", "PriceTextSkill_6"};
const char* const kAvaiableSkillObj[MainMenuControl::kSkillCount] = {"AvaiableSkill_1_Obj", "AvaiableSkill_2_Obj",
                                                                     "AvaiableSkill_3_Obj", "AvaiableSkill_4_Obj",
                                                                     "AvaiableSkill_5_Obj", "AvaiableSkill_6_Obj"};
// Button names, read by ListSkillButtons alone, so the header does not declare them.
const char* const kSkillButtons[MainMenuControl::kSkillCount] = {"btnUpgradeSkill1", "btnUpgradeSkill2",
                                                                 "btnUpgradeSkill3", "btnUpgradeSkill4",
                                                                 "btnUpgradeSkill5", "btnUpgradeSkill6"};
}  // namespace menu_fields

namespace {

constexpr float kCoverSeconds = 0.5f;  // each half of a panel switch

// An empty reference is skipped, so a scene without one of the panels still gets the rest of a
// switch.
void SetActive(const ry::Ref<ry::GameObject>& object, bool on) {
    if (ry::GameObject* o = object.Get())
        o->SetActive(on);
}

void SetText(const ry::Ref<ry::Text>& text, const std::string& value) {
    if (ry::Text* t = text.Get())
        t->SetText(value);
}

// The object that holds a price text: the offer that is hidden at the top level.
void ShowOffer(ry::Text* priceText, bool on) {
    if (!priceText)
        return;
    if (ry::Transform* parent = priceText->GetTransform().Parent())
        parent->GetGameObject().SetActive(on);
}

// Callers pass level + 1, so selling a stat up to level 9 takes a price array of ten entries, 0 to
// 9.
bool Has(const std::vector<int>& values, int index) {
    return index >= 0 && static_cast<size_t>(index) < values.size();
}

// std::to_string would print 1.5 as 1.500000. The string is built from the range up to end, so no
// terminating zero is needed; a failed conversion shows "0".
std::string Decimal(float value) {
    char buffer[32];
    auto [end, ec] = ry::FloatToChars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

// N is a template argument of the bound method, so a run-time loop could not do this; the fold
// expands to one Invocable call per skill. N = 2 binds "btnUpgradeSkill3" to btnUpgradeSkill<3>,
// which calls UpgradeSkill(3).
template <int... N>
void MainMenuControl::ListSkillButtons(std::integer_sequence<int, N...>) {
    (Invocable(menu_fields::kSkillButtons[N], &MainMenuControl::btnUpgradeSkill<N + 1>), ...);
}

MainMenuControl::MainMenuControl() {
    Invocable("btnUpgradeDamage", &MainMenuControl::btnUpgradeDamage);
    Invocable("btnUpgradeHealth", &MainMenuControl::btnUpgradeHealth);
    Invocable("btnUpgradeCritical", &MainMenuControl::btnUpgradeCritical);
    ListSkillButtons(std::make_integer_sequence<int, kSkillCount>{});
    Invocable("OpenPanelMenu", &MainMenuControl::OpenPanelMenu);
    Invocable("OpenPanelRyvane", &MainMenuControl::OpenPanelRyvane);
    Invocable("OpenPanelSkill", &MainMenuControl::OpenPanelSkill);
    Invocable("OpenPanelQuest", &MainMenuControl::OpenPanelQuest);
    Invocable("OpenPanelShop", &MainMenuControl::OpenPanelShop);
    Invocable("BackMenu", &MainMenuControl::BackMenu);
    Invocable("OpenBuyLive", &MainMenuControl::OpenBuyLive);
    Invocable("CloseBuyLive", &MainMenuControl::CloseBuyLive);
    Invocable("CheckLivePlay", &MainMenuControl::CheckLivePlay);
    Invocable("BuyLife", &MainMenuControl::BuyLife);
    Invocable("ClickRewardAds", &MainMenuControl::ClickRewardAds);
    Invocable("RefreshCoin", &MainMenuControl::RefreshCoin);
    Invocable("CheckStatus", &MainMenuControl::CheckStatus);
}

void MainMenuControl::OnCreate() {
    s_Instance = ry::Ref<MainMenuControl>(this);
    // Balances change outside the menu's own purchases too (a quest claim, a pack, an ad): the
    // counters follow every change.
    CoinManager::CoinsUpdated.Connect(this, [this](int) { RefreshCoin(); });
    // Both handlers ignore the value they receive and reread both balances. They do not run
    // CheckStatus, so the balance counters of quests 8 and 9 move only at the next CheckStatus.
    GemManager::CoinsUpdated.Connect(this, [this](int) { RefreshCoin(); });
}

void MainMenuControl::OnDestroy() {
    // Clears the instance only if it is still this one, so destroying an old menu after a new one
    // was created leaves the new one registered.
    if (s_Instance.Get() == this)
        s_Instance = ry::Ref<MainMenuControl>();
}

void MainMenuControl::OnStart() {
    const bool straightToMenu = SavedProgress::GetInt(SavedProgress::Menu) != 0;
    SetActive(PanelMainBg, !straightToMenu);
    SetActive(PanelMenu, straightToMenu);
    for (const ry::Ref<ry::GameObject>* panel : {&PanelRyvane, &PanelSkill, &PanelQuest, &PanelShop, &PanelDialog})
        SetActive(*panel, false);
    // PanelMenu is already active here; going through OpenPanel adds the cover for the first
    // second.
    if (straightToMenu)
        OpenPanelMenu();
    // The purchase buttons compare prices with the balances and levels cached by these two calls,
    // so both run before the menu is used.
    RefreshCoin();
    CheckStatus();
    levelnum = SavedProgress::GetInt(SavedProgress::WorldLevel(1));
    SetActive(Tutorial, SavedProgress::GetInt(SavedProgress::WorldLevel(1)) == 1);
}

// ---- counters ----

void MainMenuControl::RefreshCoin() {
    // Without a manager the balance counts as 0, so any upgrade with a positive price leads to the
    // shop.
    const CoinManager* coins = CoinManager::Instance();
    const GemManager* gems = GemManager::Instance();
    coinCount = coins ? coins->Coins() : 0;
    gemCount = gems ? gems->Gems() : 0;
    SetText(coinText, std::to_string(coinCount));
    SetText(gemText, std::to_string(gemCount));
    SetText(liveText, std::to_string(InitScript::GetLife()) + "/5");
}

// StatRefs holds references into this component, so UpgradeStat and ShowStat write the level field
// straight through it, even from a const StatRefs&. It is built afresh for each call and must not
// outlive the component.
MainMenuControl::StatRefs MainMenuControl::Damage() {
    return {
        PriceUpgradeDamage, DamageLevel, PriceTextDamage, AvaibleDamageObj, SavedProgress::RyvaneDamageLevel, "damage"};
}
MainMenuControl::StatRefs MainMenuControl::Health() {
    return {
        PriceUpgradeHealth, HealthLevel, PriceTextHealth, AvaibleHealthObj, SavedProgress::RyvaneHeathLevel, "health"};
}
MainMenuControl::StatRefs MainMenuControl::Critical() {
    return {PriceUpgradeCritical,
            CriticalLevel,
            PriceTextCritical,
            AvaibleCriticalObj,
            SavedProgress::RyvaneCriticalLevel,
            "critical"};
}

// Shows the price of the next level, not of the current one. At level 3 with a top level of 9 the
// text shows prices[4] and markers 0 to 3 are switched on; at level 9 the offer is hidden.
void MainMenuControl::ShowLevel(int level, int topLevel, const std::vector<int>& prices, ry::Text* priceText,
                                std::vector<ry::Ref<ry::GameObject>>& markers, const char* what) {
    if (level >= topLevel) {
        ShowOffer(priceText, false);
    } else if (!Has(prices, level + 1)) {
        // Without a price the offer cannot be made (a short price array in the scene).
        ry::Log::Error(GetGameObject().Name() + ": MainMenuControl has no " + what + " price for level " +
                       std::to_string(level + 1));
        ShowOffer(priceText, false);
    } else {
        ShowOffer(priceText, true);
        if (priceText)
            priceText->SetText(std::to_string(prices[static_cast<size_t>(level + 1)]));
    }
    // Markers are only ever switched on.
    for (int i = 0; i <= level && static_cast<size_t>(i) < markers.size(); ++i)
        if (ry::GameObject* marker = markers[static_cast<size_t>(i)].Get())
            marker->SetActive(true);
}

void MainMenuControl::ShowStat(const StatRefs& stat) {
    // The saved value overwrites the cached one, so a new level must be saved before this runs or
    // the purchase would vanish from the display.
    stat.level = SavedProgress::GetInt(stat.key);
    ShowLevel(stat.level, kTopStatLevel, stat.prices, stat.priceText.Get(), stat.markers, stat.name);
}

void MainMenuControl::CheckStatus() {
    checkQuest1 = SavedProgress::GetInt(SavedProgress::CheckQuest(1));
    checkQuest3 = SavedProgress::GetInt(SavedProgress::CheckQuest(3));
    const GemManager* gems = GemManager::Instance();
    const CoinManager* coins = CoinManager::Instance();
    checkQuest8 = gems ? gems->Gems() : 0;
    checkQuest9 = coins ? coins->Coins() : 0;
    checkUpgradeSkill = SavedProgress::GetInt(SavedProgress::CheckUpgradeSkill);
    // Quests 8 and 9 follow the gems and coins held now, not the total earned: spending 100 of 320
    // coins brings the counter of quest 9 down to 220. Both are saved before CheckQuest, which
    // reads them back.
    SavedProgress::SetInt(SavedProgress::CheckQuest(8), checkQuest8);
    SavedProgress::SetInt(SavedProgress::CheckQuest(9), checkQuest9);
    if (MissionControl* missions = MissionControl::Instance())
        missions->CheckQuest();

    // These calls reload DamageLevel, HealthLevel and CriticalLevel, which index the value arrays
    // below, so they have to come first.
    ShowStat(Damage());
    ShowStat(Health());
    ShowStat(Critical());

    // Serves int and float arrays alike; decay_t strips the const reference so that value_type can
    // be named. A level outside the array shows 0.
    auto valueAt = [](const auto& values, int level) {
        return level >= 0 && static_cast<size_t>(level) < values.size()
                   ? values[static_cast<size_t>(level)]
                   : typename std::decay_t<decltype(values)>::value_type{};
    };
    // Each skill upgrade bought adds 1 to the damage shown: a table value of 20 with three skill
    // upgrades reads 23.
    SetText(DamageTextLevel, std::to_string(valueAt(DamageLevelValue, DamageLevel) + checkUpgradeSkill));
    SetText(HealthTextValue, std::to_string(valueAt(HealthLevelValue, HealthLevel)));
    SetText(CriticalTextValue, Decimal(valueAt(CriticalLevelValue, CriticalLevel)));

    // All six skills use the same price array, but each has its own text, markers and saved level.
    for (int i = 0; i < kSkillCount; ++i) {
        int& level = SkillLevel[static_cast<size_t>(i)];
        level = SavedProgress::GetInt(SavedProgress::SkillLevel(i + 1));
        ShowLevel(level, kTopSkillLevel, PriceUpgradeSkill, PriceTextSkill[static_cast<size_t>(i)].Get(),
                  AvaiableSkillObj[static_cast<size_t>(i)], menu_fields::kSkillLevel[i]);
    }
}

// ---- upgrades ----

void MainMenuControl::UpgradeStat(const StatRefs& stat) {
    // At the top level the offer is hidden; a press that arrives anyway buys nothing (there is no
    // price past the table).
    if (stat.level >= kTopStatLevel || !Has(stat.prices, stat.level + 1))
        return;
    const int price = stat.prices[static_cast<size_t>(stat.level + 1)];
    // An exact balance is enough: at a price of 200, 200 coins buy and 199 open the shop with
    // nothing changed.
    if (coinCount < price) {
        OpenPanelShop();
        return;
    }
    if (CoinManager* coins = CoinManager::Instance())
        coins->RemoveCoins(price);
    // Going from level 4 to 5 costs prices[5] and saves 5. Level and quest counter are both saved
    // before CheckStatus, which reloads them and refreshes the quests.
    stat.level += 1;
    SavedProgress::SetInt(stat.key, stat.level);
    checkQuest1 += 1;
    SavedProgress::SetInt(SavedProgress::CheckQuest(1), checkQuest1);
    RefreshCoin();
    CheckStatus();
}

void MainMenuControl::btnUpgradeDamage() {
    UpgradeStat(Damage());
}

void MainMenuControl::btnUpgradeHealth() {
    UpgradeStat(Health());
}

void MainMenuControl::btnUpgradeCritical() {
    UpgradeStat(Critical());
}

// Works like UpgradeStat, but is paid in gems and counts for quest 3.
void MainMenuControl::UpgradeSkill(int n) {
    if (n < 1 || n > kSkillCount)
        return;
    int& level = SkillLevel[static_cast<size_t>(n - 1)];
    if (level >= kTopSkillLevel || !Has(PriceUpgradeSkill, level + 1))
        return;
    const int price = PriceUpgradeSkill[static_cast<size_t>(level + 1)];
    if (gemCount < price) {
        OpenPanelShop();
        return;
    }
    if (GemManager* gems = GemManager::Instance())
        gems->RemoveGems(price);
    level += 1;
    SavedProgress::SetInt(SavedProgress::SkillLevel(n), level);
    checkQuest3 += 1;
    SavedProgress::SetInt(SavedProgress::CheckQuest(3), checkQuest3);
    // One total across all six skills; CheckStatus adds it to the damage text.
    checkUpgradeSkill += 1;
    SavedProgress::SetInt(SavedProgress::CheckUpgradeSkill, checkUpgradeSkill);
    RefreshCoin();
    CheckStatus();
}

// ---- panels ----

void MainMenuControl::OpenPanel(ry::Ref<ry::GameObject> panel) {
    // The cover goes up at once, while the panels change only after the first wait in SwitchPanel.
    SetActive(PanelTransition, true);
    StartRoutine(SwitchPanel(panel));
}

// The panel is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first wait. The panels swap at 0.5 s and the cover leaves at 1 s. Only
// the title background is hidden, so PanelMenu stays active under a sub-panel.
ry::Routine MainMenuControl::SwitchPanel(ry::Ref<ry::GameObject> panel) {
    co_await ry::WaitSeconds(kCoverSeconds);
    SetActive(PanelMainBg, false);
    SetActive(panel, true);
    co_await ry::WaitSeconds(kCoverSeconds);
    SetActive(PanelTransition, false);
}

// Unlike SwitchPanel, this closes the four sub-panels. PanelDialog and PanelBuyLive are left as
// they are.
ry::Routine MainMenuControl::SwitchBack() {
    co_await ry::WaitSeconds(kCoverSeconds);
    SetActive(PanelMainBg, false);
    SetActive(PanelMenu, true);
    for (const ry::Ref<ry::GameObject>* p : {&PanelRyvane, &PanelSkill, &PanelQuest, &PanelShop})
        SetActive(*p, false);
    // BackMenu has already raised the cover, but an earlier switch ending during the first wait
    // takes it down; this puts it back for the second half.
    SetActive(PanelTransition, true);
    co_await ry::WaitSeconds(kCoverSeconds);
    SetActive(PanelTransition, false);
}

void MainMenuControl::OpenPanelMenu() {
    OpenPanel(PanelMenu);
}

void MainMenuControl::OpenPanelRyvane() {
    OpenPanel(PanelRyvane);
}

void MainMenuControl::OpenPanelSkill() {
    OpenPanel(PanelSkill);
}

void MainMenuControl::OpenPanelQuest() {
    OpenPanel(PanelQuest);
}

void MainMenuControl::OpenPanelShop() {
    OpenPanel(PanelShop);
}

void MainMenuControl::BackMenu() {
    SetActive(PanelTransition, true);
    StartRoutine(SwitchBack());
}

// ---- lives ----

void MainMenuControl::CheckLivePlay() {
    // Only offers the purchase when no life is left; it starts no level itself.
    if (InitScript::Lifes <= 0)
        OpenBuyLive();
}

void MainMenuControl::OpenBuyLive() {
    // At full lives the panel stays closed, so lives are not offered when there is nothing to
    // restore.
    if (InitScript::Lifes < InitScript::CapOfLife)
        SetActive(PanelBuyLive, true);
}

void MainMenuControl::CloseBuyLive() {
    SetActive(PanelBuyLive, false);
}

void MainMenuControl::BuyLife() {
    if (coinCount < kLifePrice) {
        // The shop appears at once here, without the cover that OpenPanelShop uses.
        SetActive(PanelBuyLive, false);
        SetActive(PanelShop, true);
        return;
    }
    if (CoinManager* coins = CoinManager::Instance())
        coins->RemoveCoins(kLifePrice);
    InitScript::RestoreLifes();
    // Must follow RestoreLifes: a refresh set off by the coin payment would still show the old
    // number of lives.
    RefreshCoin();
    SetActive(PanelBuyLive, false);
}

// Only asks for the ad; no reward is paid in this method.
void MainMenuControl::ClickRewardAds() {
    if (AdsController* ads = AdsController::Instance())
        ads->ShowRewardedAd();
    else
        ry::Log::Error(GetGameObject().Name() + ": no AdsController in the scene; the ad button does nothing");
}

}  // namespace game
