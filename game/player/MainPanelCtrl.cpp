/*
 * Drives the fight HUD: coins and health are polled every frame, while hit counts, kills from
 * behind and finished combos arrive as events connected in OnCreate. The panels are found by child
 * index under SkillPanel and PlayerBgPanel, so the order of children in the scene is part of the
 * contract. PrepareIconRow can run at scene load or from OnStart, whichever comes first, and fills
 * a pool of spare icons. ComboProgressMessage then draws the typed combo from that pool, hiding
 * icons it does not need instead of destroying them.
 */
#include "game/player/MainPanelCtrl.h"

#include <charconv>
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/agent/Agent.h"
#include "game/combat/CombatEvents.h"
#include "game/player/Player.h"
#include "game/progress/CoinManager.h"

namespace game {

namespace {

// Gives an empty reference for a missing parent, too few children or a child without the
// component, so lookups can be chained and checked only where the result is used. A negative index
// is not checked.
template <class T>
ry::Ref<T> ComponentOnChild(ry::Transform* parent, int index) {
    if (!parent || index >= parent->ChildCount())
        return ry::Ref<T>();
    return ry::Ref<T>(parent->GetChild(index)->GetGameObject().GetComponent<T>());
}

ry::Ref<ry::Transform> ChildAt(ry::Transform* parent, int index) {
    if (!parent || index >= parent->ChildCount())
        return ry::Ref<ry::Transform>();
    return ry::Ref<ry::Transform>(parent->GetChild(index));
}

// The longest row: the leading marker, an icon per input of a full combo, the trailing marker.
constexpr int kRowIcons = Player::kComboSteps + 2;

void SetShown(ry::Image* image, bool shown) {
    if (image)
        image->GetGameObject().SetActive(shown);
}

}  // namespace

// The picture lists start at full length with nulls, so an unset picture is a null entry at its
// own index.
MainPanelCtrl::MainPanelCtrl()
    : comboNum(kDigitCount, nullptr), skillMessage(kSkillCount, nullptr), buttonMessage(kButtonCount, nullptr) {}

void MainPanelCtrl::OnCreate() {
    MonoSingleton<MainPanelCtrl>::OnCreate();
    // The HUD shows what the fight raises; only the HUD in force shows it.
    CombatEvents::HitCounterChanged.Connect(this, [this](const HitCounterChangedEvent& e) {
        if (Instance() == this)
            ShowComboMessage(e.Count);
    });
    CombatEvents::Killed.Connect(this, [this](const KilledEvent& e) {
        if (Instance() == this && e.FromBehind)
            ShowBloodPanel();
    });
    CombatEvents::ComboFinished.Connect(this, [this](const ComboFinishedEvent& e) {
        if (Instance() == this)
            SkillShowMessage(e.ComboIndex);
    });
}

void MainPanelCtrl::OnSceneLoaded() {
    PrepareIconRow();
    // The HUD's messages (skill names, the hit counter) come and go by tweens: the tween system is
    // made with the scene rather than at the first message of a fight.
    ry::TweenSystem::Get();
}

void MainPanelCtrl::PrepareIconRow() {
    // Both OnSceneLoaded and OnStart call this; without the guard the second call would make
    // another set of spares.
    if (m_IconRowPrepared)
        return;
    m_IconRowPrepared = true;
    btnMessageTemplate = ry::Resources::Load(kButtonMessagePath);
    // Looked up here as well as in OnStart, because at scene load OnStart has not yet filled the
    // panel references and MakeSpareIcons needs the row.
    if (ry::Transform* panel = SkillPanel.Get())
        ComboProgressPanel = ChildAt(panel, 2);
    MakeSpareIcons();
}

void MainPanelCtrl::OnStart() {
    // Counts null entries as well as absent ones: with want 4 and two sprites of which one is
    // null, it reports 3 missing. It only logs, and the HUD goes on with what it has.
    auto checkCount = [this](const std::vector<const ry::Sprite*>& sprites, int want, const char* field) {
        int missing = 0;
        for (int i = 0; i < want; ++i)
            if (i >= static_cast<int>(sprites.size()) || !sprites[static_cast<size_t>(i)])
                ++missing;
        if (missing > 0)
            ry::Log::Error("HUD: '" + GetTransform().Path() + "' field '" + field + "' lacks " +
                           std::to_string(missing) + " of its " + std::to_string(want) + " pictures");
    };
    checkCount(comboNum, kDigitCount, "comboNum");
    checkCount(skillMessage, kSkillCount, "skillMessage");
    checkCount(buttonMessage, kButtonCount, "buttonMessage");

    if (ry::Transform* panel = SkillPanel.Get()) {
        // The children are taken by position: skill name first, hit counter second, combo row
        // third. Reordering them in the scene would send messages to the wrong panel.
        SkillShowPanel = ChildAt(panel, 0);
        ComboMessagePanel = ChildAt(panel, 1);
        ComboProgressPanel = ChildAt(panel, 2);
        skill = ComponentOnChild<ry::Image>(SkillShowPanel.Get(), 0);
    }
    if (ry::Transform* panel = ComboMessagePanel.Get()) {
        bai = ComponentOnChild<ry::Image>(panel, 0);
        shi = ComponentOnChild<ry::Image>(panel, 1);
        ge = ComponentOnChild<ry::Image>(panel, 2);
        text = ComponentOnChild<ry::Image>(panel, 3);
        const ry::Sprite* zero = SpriteAt(comboNum, 0);
        for (ry::Image* digit : {bai.Get(), shi.Get(), ge.Get()})
            if (digit)
                digit->SetSprite(zero);
        // The counter stays hidden until ShowComboMessage gets its first positive count.
        for (ry::Image* image : {bai.Get(), shi.Get(), ge.Get(), text.Get()})
            SetShown(image, false);
    }
    PrepareIconRow();  // done at the load when the HUD came with the scene
    if (ry::Transform* panel = PlayerBgPanel.Get()) {
        curCoin = ComponentOnChild<ry::Text>(panel, 1);
        playerHPBar = ComponentOnChild<ry::Slider>(panel, 2);
        ShowCoinsAndHealth();
    }
}

void MainPanelCtrl::OnUpdate() {
    ShowCoinsAndHealth();
}

void MainPanelCtrl::ShowCoinsAndHealth() {
    const Player* player = Player::Instance();
    if (ry::Text* coins = curCoin.Get()) {
        // The balance kills pay into; a level run without the coin manager shows the hero's own count.
        const CoinManager* bank = CoinManager::Instance();
        if (bank || player) {
            const int balance = bank ? bank->Coins() : player->coin;
            // The text is rewritten only when the balance changes. The flag forces the first
            // write, even if the balance equals the initial value of m_ShownCoins.
            if (!m_CoinTextSet || balance != m_ShownCoins) {
                char digits[16];
                const auto end = std::to_chars(digits, digits + sizeof(digits), balance).ptr;
                // to_chars writes no terminating zero, so the length comes from its end pointer.
                // 16 characters hold any 32-bit int, whose longest form has 11 with the sign.
                coins->SetText(std::string_view(digits, static_cast<size_t>(end - digits)));
                m_ShownCoins = balance;
                m_CoinTextSet = true;
            }
        }
    }
    if (!player)
        return;
    if (ry::Slider* bar = playerHPBar.Get()) {
        if (const Agent* hero = player->Owner.Get()) {
            const BlackBoard& bb = hero->BlackBoard;
            // Health 50 of MaxHealth 200 sets the bar to 0.25; a MaxHealth of 0 gives an empty bar
            // instead of a division by zero.
            bar->SetValue(bb.MaxHealth > 0 ? bb.Health / static_cast<float>(bb.MaxHealth) : 0.0f);
        }
    }
}

const ry::Sprite* MainPanelCtrl::SpriteAt(const std::vector<const ry::Sprite*>& sprites, int index) const {
    // Out-of-range indices give null just like unset pictures, so callers pass the result on
    // without checking the list size.
    if (index < 0 || index >= static_cast<int>(sprites.size()))
        return nullptr;
    return sprites[static_cast<size_t>(index)];
}

void MainPanelCtrl::ShowDigit(ry::Image* digit, bool shown, int value) {
    if (!digit)
        return;
    // A hidden digit keeps its old picture, which is replaced before it is shown again.
    if (shown)
        digit->SetSprite(SpriteAt(comboNum, value));
    SetShown(digit, shown);
}

void MainPanelCtrl::ShowComboMessage(int totalNum) {
    // A count of zero or less leaves the counter as it stands; it does not hide it.
    if (totalNum <= 0)
        return;
    const int n = totalNum > kMaxShownHits ? kMaxShownHits : totalNum;
    // Leading zeros stay hidden; a zero inside the number is a digit like any other.
    ShowDigit(bai.Get(), n >= 100, n / 100);
    // The remainder drops the hundreds first: 105 gives 1, 0 and 5, while 42 hides the first digit
    // and shows 4 and 2. A count of 7 lights only the last digit.
    ShowDigit(shi.Get(), n >= 10, (n % 100) / 10);
    ShowDigit(ge.Get(), true, n % 10);
    SetShown(text.Get(), true);
}

int MainPanelCtrl::ProgressIconCount() const {
    int count = 0;
    for (const ry::Ref<ry::GameObject>& icon : m_Icons)
        if (const ry::GameObject* o = icon.Get())
            if (o->ActiveSelf() && !o->IsDestroyed())
                ++count;
    return count;
}

bool MainPanelCtrl::IsProgressIcon(const ry::GameObject& object) const {
    for (const ry::Ref<ry::GameObject>& icon : m_Icons)
        if (icon.Get() == &object)
            return true;
    return false;
}

void MainPanelCtrl::MakeSpareIcons() {
    ry::Transform* row = ComboProgressPanel.Get();
    // Without a row or template no spares are made.
    if (!row || !btnMessageTemplate)
        return;
    // Parked beside the row, so the HUD's own children stay the three panels.
    ry::Transform* park = row->Parent() ? row->Parent() : &GetTransform();
    // Room for the longest row is set aside now, so that moving spares into it during a fight need
    // not grow these lists.
    row->ReserveChildren(row->ChildCount() + kRowIcons);
    m_Icons.reserve(kRowIcons);
    m_SpareIcons.reserve(kRowIcons);
    for (int i = 0; i < kRowIcons; ++i) {
        ry::GameObject* made = ry::Instantiate(btnMessageTemplate, park);
        if (!made)
            return;
        // Hidden while parked, since it would otherwise show beside the row; ShowProgressIcon
        // switches it on.
        made->SetActive(false);
        m_SpareIcons.push_back(ry::Ref<ry::GameObject>(made));
    }
}

ry::GameObject* MainPanelCtrl::TakeIcon(ry::Transform& row) {
    while (!m_SpareIcons.empty()) {
        ry::GameObject* spare = m_SpareIcons.back().Get();
        // Popped before the check, so a destroyed spare is dropped for good and the loop moves on
        // to the next.
        m_SpareIcons.pop_back();
        if (!spare || spare->IsDestroyed())
            continue;
        // Placed as a copy made for the row now would be: its own pose under the row, at the row.
        ry::Transform& t = spare->GetTransform();
        t.SetParent(&row, false);
        t.SetPosition(row.Position());
        t.SetRotation(row.Rotation());
        return spare;
    }
    // With the pool empty a new copy is made; the result may be null, which ShowProgressIcon
    // checks.
    return ry::Instantiate(btnMessageTemplate, row.Position(), row.Rotation(), &row);
}

void MainPanelCtrl::ShowProgressIcon(int slot, int buttonIndex) {
    ry::Transform* row = ComboProgressPanel.Get();
    // Icons are made once and reused: typing a combo makes no new objects.
    while (static_cast<int>(m_Icons.size()) <= slot) {
        ry::GameObject* made = TakeIcon(*row);
        if (!made)
            return;
        m_Icons.push_back(ry::Ref<ry::GameObject>(made));
    }
    // Used without a null check because ComboProgressMessage has just removed empty and destroyed
    // entries from m_Icons.
    ry::GameObject* icon = m_Icons[static_cast<size_t>(slot)].Get();
    icon->SetActive(true);
    if (ry::Image* image = icon->GetComponent<ry::Image>())
        image->SetSprite(SpriteAt(buttonMessage, buttonIndex));
}

void MainPanelCtrl::ComboProgressMessage(std::span<const E_AttackType> comboProgress) {
    ry::Transform* row = ComboProgressPanel.Get();
    if (!row)
        return;
    // The row holds the progress icons only; anything else placed in it goes.
    std::erase_if(m_Icons, [](const ry::Ref<ry::GameObject>& icon) { return icon.IsEmpty() || icon->IsDestroyed(); });
    // Runs after the purge above, so the children are compared with live icons only; spares are
    // parked outside the row and are not touched.
    for (ry::Transform* child : row->Children())
        if (!child->GetGameObject().IsDestroyed() && !IsProgressIcon(child->GetGameObject()))
            ry::Destroy(&child->GetGameObject());

    int shown = 0;
    // The inputs X, O, X give the pictures 2, 0, 1, 0, 3 in slots 0 to 4. An empty progress leaves
    // shown at 0, so the loop below hides the whole row.
    if (!comboProgress.empty() && btnMessageTemplate) {
        ShowProgressIcon(shown++, 2);
        for (E_AttackType input : comboProgress) {
            // The progress holds the two attack inputs only; anything else has no icon.
            if (input == E_AttackType::X)
                ShowProgressIcon(shown++, 0);
            else if (input == E_AttackType::O)
                ShowProgressIcon(shown++, 1);
        }
        ShowProgressIcon(shown++, 3);
    }
    for (size_t i = static_cast<size_t>(shown); i < m_Icons.size(); ++i)
        if (ry::GameObject* icon = m_Icons[i].Get())
            icon->SetActive(false);
}

void MainPanelCtrl::SkillShowMessage(int index) {
    ry::Image* image = skill.Get();
    if (!image)
        return;
    // Checked here instead of through SpriteAt so that a combo without a picture is logged and the
    // previous skill name stays, rather than being replaced by null.
    if (index < 0 || index >= static_cast<int>(skillMessage.size())) {
        ry::Log::Error("HUD: no skill picture for combo " + std::to_string(index));
        return;
    }
    image->SetSprite(skillMessage[static_cast<size_t>(index)]);
    image->GetGameObject().SetActive(true);
}

void MainPanelCtrl::ShowBloodPanel() {
    ry::Transform* panel = BloodPanel.Get();
    if (!panel)
        return;
    for (ry::Transform* child : panel->Children()) {
        // Each child is drawn separately, so the set of visible marks varies from kill to kill.
        child->GetGameObject().SetActive(ry::Random::Range(0, 2) == 0);
        // The shift is at most 0.01 units and starts from the current position, so shifts add up
        // over repeated calls.
        child->SetLocalPosition(child->LocalPosition() + 0.01f * ry::Random::InsideUnitSphere());
    }
}

}  // namespace game
