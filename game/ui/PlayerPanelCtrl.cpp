/*
 * Runs a hero panel whose prices are read from the button labels themselves. Each update shows the
 * hero's coins and enables the buttons that can be afforded; the button handlers then take the
 * same label's price from the hero. Skill entries are collected once at start, and their active
 * children record which ones are learned.
 */
#include "game/ui/PlayerPanelCtrl.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/UISoundManager.h"
#include "game/player/Player.h"

namespace game {

void PlayerPanelCtrl::OnCreate() {
    Invocable("OnUpLevelBtnDown", &PlayerPanelCtrl::OnUpLevelBtnDown);
    Invocable("OnNewSkillBtnDown", &PlayerPanelCtrl::OnNewSkillBtnDown);
}

void PlayerPanelCtrl::OnStart() {
    Skills.clear();
    if (ry::Transform* list = SkillList.Get())
        for (int i = 0; i < list->ChildCount(); ++i)
            Skills.emplace_back(list->GetChild(i));
}

// Reads only the leading digits: "300 G" gives 300, while "G300", an empty label or a number too
// big for int gives 0, which makes the button free.
int PlayerPanelCtrl::PriceOf(const ry::Text* text) {
    if (!text)
        return 0;
    const std::string& s = text->GetText();
    int value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

// The label sits inside its button, so the button is found by searching upwards from the text.
ry::Button* PlayerPanelCtrl::ButtonOf(const ry::Text* text) {
    return text ? text->GetGameObject().GetComponentInParent<ry::Button>() : nullptr;
}

void PlayerPanelCtrl::ShowCoins(int coins) {
    if (coins == m_ShownCoins)
        return;
    // Starts at -1, so a hero with 0 coins still gets the text written the first time.
    m_ShownCoins = coins;
    if (ry::Text* t = CurCoin.Get())
        t->SetText(std::to_string(coins));
}

void PlayerPanelCtrl::OnUpdate() {
    const Player* player = Player::Instance();
    const int coins = player ? player->coin : 0;
    ShowCoins(coins);
    if (ry::Button* up = ButtonOf(UpLevelCoin.Get()))
        up->SetInteractable(coins >= PriceOf(UpLevelCoin.Get()));
    if (ry::Button* skill = ButtonOf(NewSkillCoin.Get()))
        skill->SetInteractable(coins >= PriceOf(NewSkillCoin.Get()) && skillLearned < SkillCount());
}

void PlayerPanelCtrl::OnUpLevelBtnDown() {
    UISoundManager::Play(MusicType::MT_MenuBtn);
    if (Player* player = Player::Instance())
        player->coin -= PriceOf(UpLevelCoin.Get());
    ry::Log::Info("玩家等级加一");
}

void PlayerPanelCtrl::OnNewSkillBtnDown() {
    UISoundManager::Play(MusicType::MT_MenuBtn);
    bool found = false;
    for (size_t i = 0; i < Skills.size() && !found; ++i) {
        ry::Transform* entry = Skills[i].Get();
        // Child 0 still being active marks an entry as locked; the first such entry is the one
        // unlocked.
        if (!entry || entry->ChildCount() < 1 || !entry->GetChild(0)->GetGameObject().ActiveSelf())
            continue;
        entry->GetChild(0)->GetGameObject().SetActive(false);
        if (entry->ChildCount() > 1)
            entry->GetChild(1)->GetGameObject().SetActive(true);
        // The index counts from 0 and a literal "1" follows it, so the first skill logs "01".
        ry::Log::Info("激活技能" + std::to_string(i) + "1");
        found = true;
    }
    if (!found) {
        ry::Log::Info("技能已全部激活");
        // Returns before the coins are touched, so nothing is charged. This can happen with the
        // button enabled: entries that were already unlocked in the scene are not counted in
        // skillLearned.
        return;
    }
    if (Player* player = Player::Instance())
        player->coin -= PriceOf(NewSkillCoin.Get());
    ry::Log::Info("开启一个新的技能");
    ++skillLearned;
}

}  // namespace game
