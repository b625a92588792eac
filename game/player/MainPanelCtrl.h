// MainPanelCtrl: the fighting HUD of a level. It shows the hero's health bar and coins, the counter
// of hits in a row, the row of icons of the combo being typed, the picture naming a finished combo
// and the blood overlay of an instant kill. There is one: MainPanelCtrl::Instance() (MonoSingleton);
// the hero, the melee attack state and the hazards call it.
//
// The panels are scene content; the code finds its pieces by child index on the first frame:
//   SkillPanel     child 0 SkillShowPanel (child 0: the skill picture),
//                  child 1 ComboMessagePanel (children 0..3: hundreds, tens, units digit, label),
//                  child 2 ComboProgressPanel (the icon row; its layout group places the icons)
//   PlayerBgPanel  child 1 the coin text, child 2 the health slider
//   BloodPanel     the blood-splatter images, each with a BloodFadeOut
//
// Every frame it shows the coin balance of CoinManager (the hero's own `coin` when a scene has no coin
// manager) and the hero's health over its maximum.
//
// The hit counter reads like a number: leading zeros are hidden, zeros inside it are shown
// (10 shows "10", 105 shows "105"). It has three digits; from 1000 hits on it stays at 999.
#pragma once

#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"
#include "game/agent/E_AttackType.h"
#include "game/agent/MonoSingleton.h"

namespace ry {
class Image;
class Prefab;
class Slider;
class Text;
}  // namespace ry

namespace game {

class MainPanelCtrl : public MonoSingleton<MainPanelCtrl> {
public:
    static constexpr int kDigitCount = 10;
    static constexpr int kSkillCount = 6;
    static constexpr int kButtonCount = 4;  // X, O, leading marker, trailing marker
    static constexpr int kMaxShownHits = 999;
    static constexpr const char* kButtonMessagePath = "Prefabs/UI/ButtonMessage";

    MainPanelCtrl();

    // ---- designer fields ----
    ry::Ref<ry::Transform> BloodPanel;             // parent of the blood-splatter images
    ry::Ref<ry::Transform> SkillPanel;             // parent of the skill, hit-counter and combo-progress panels
    ry::Ref<ry::Transform> PlayerBgPanel;          // parent of the coin text and the health bar
    std::vector<const ry::Sprite*> comboNum;       // digits 0..9
    std::vector<const ry::Sprite*> skillMessage;   // one picture per combo of the hero's combo table
    std::vector<const ry::Sprite*> buttonMessage;  // X, O, leading marker, trailing marker

    template <class F>
    void Fields(F& f) {
        f("BloodPanel", BloodPanel);
        f("SkillPanel", SkillPanel);
        f("PlayerBgPanel", PlayerBgPanel);
        f("comboNum", comboNum);
        f("skillMessage", skillMessage);
        f("buttonMessage", buttonMessage);
    }

    // ---- operations ----
    // Shows the hit counter for totalNum hits in a row; nothing for 0 or less (the reset after a
    // hit taken leaves the last count until the counter's own fade hides it).
    void ShowComboMessage(int totalNum);
    // Redraws the combo-progress row: leading marker, one icon per input, trailing marker; an empty
    // progress empties the row. Icons (copies of "Prefabs/UI/ButtonMessage", as many as the longest
    // row) are made when the HUD starts, switched off and parked beside the row; the row takes
    // them in as it first needs them and then reuses them: those past the current progress are
    // switched off. Typing combos thus makes no objects mid-fight.
    void ComboProgressMessage(std::span<const E_AttackType> comboProgress);
    // Shows skillMessage[index] in the skill picture and switches it on.
    void SkillShowMessage(int index);
    // Shows a random part of the blood overlay; each image shown fades out over 4 s.
    void ShowBloodPanel();

    // ---- read-only views (tests, the bot) ----
    ry::Image* HundredsDigit() const { return bai.Get(); }
    ry::Image* TensDigit() const { return shi.Get(); }
    ry::Image* UnitsDigit() const { return ge.Get(); }
    ry::Image* HitLabel() const { return text.Get(); }
    ry::Image* SkillImage() const { return skill.Get(); }
    ry::Text* CoinText() const { return curCoin.Get(); }  // CoinManager's balance (the hero's coin without one)
    ry::Slider* HealthBar() const { return playerHPBar.Get(); }
    ry::Transform* ProgressRow() const { return ComboProgressPanel.Get(); }
    int ProgressIconCount() const;  // icons shown in the row

    void OnCreate() override;
    // The combo row's spare icons are made with the scene, not in its first frame (a HUD made
    // outside a scene load makes them when it starts).
    void OnSceneLoaded() override;
    void OnStart() override;
    void OnUpdate() override;
    const char* TypeName() const override { return "MainPanelCtrl"; }

private:
    void ShowCoinsAndHealth();
    void ShowDigit(ry::Image* digit, bool shown, int value);
    void PrepareIconRow();  // once: the icon template, the row, and the spare icons
    void MakeSpareIcons();
    ry::GameObject* TakeIcon(ry::Transform& row);
    void ShowProgressIcon(int slot, int buttonIndex);
    bool IsProgressIcon(const ry::GameObject& object) const;
    const ry::Sprite* SpriteAt(const std::vector<const ry::Sprite*>& sprites, int index) const;

    const ry::Prefab* btnMessageTemplate = nullptr;
    ry::Ref<ry::Transform> SkillShowPanel;
    ry::Ref<ry::Transform> ComboMessagePanel;
    ry::Ref<ry::Transform> ComboProgressPanel;
    ry::Ref<ry::Image> bai;
    ry::Ref<ry::Image> shi;
    ry::Ref<ry::Image> ge;
    ry::Ref<ry::Image> text;
    ry::Ref<ry::Text> curCoin;
    ry::Ref<ry::Slider> playerHPBar;
    ry::Ref<ry::Image> skill;
    std::vector<ry::Ref<ry::GameObject>> m_Icons;       // the row's icons in order; those past the progress are off
    std::vector<ry::Ref<ry::GameObject>> m_SpareIcons;  // made at the start, off, not yet in the row

    bool m_IconRowPrepared = false;
    int m_ShownCoins = -1;  // the coin text is rewritten only when the balance changes
    bool m_CoinTextSet = false;
};

}  // namespace game
