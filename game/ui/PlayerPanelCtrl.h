// PlayerPanelCtrl: the older hero panel of a level (the hero button's panel). It spends the hero's
// own `coin` field (Player.coin), not the saved balance: a level-up and new skills, each at the
// price shown on its button; the skill entries below SkillList each have two children, the locked
// look (child 0) and the learned look (child 1).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace ry {
class Button;
}

namespace game {

class PlayerPanelCtrl : public ry::Component {
public:
    ry::Ref<ry::Text> CurCoin;
    ry::Ref<ry::Text> UpLevelCoin;   // on the level-up button; its price as a number
    ry::Ref<ry::Text> NewSkillCoin;  // on the new-skill button; its price as a number
    ry::Ref<ry::Transform> SkillList;

    template <class F>
    void Fields(F& f) {
        f("CurCoin", CurCoin);
        f("UpLevelCoin", UpLevelCoin);
        f("NewSkillCoin", NewSkillCoin);
        f("SkillList", SkillList);
    }

    void OnUpLevelBtnDown();
    void OnNewSkillBtnDown();

    int SkillLearned() const { return skillLearned; }
    int SkillCount() const { return static_cast<int>(Skills.size()); }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    const char* TypeName() const override { return "PlayerPanelCtrl"; }

private:
    static int PriceOf(const ry::Text* text);
    static ry::Button* ButtonOf(const ry::Text* text);
    void ShowCoins(int coins);

    std::vector<ry::Ref<ry::Transform>> Skills;
    int skillLearned = 0;
    int m_ShownCoins = -1;  // the coin text is rewritten only when the hero's coins change
};

}  // namespace game
