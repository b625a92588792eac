// MissionControl: the quest panel of the menu. Ten quests each watch one counter of the saved
// progress and pay gems and coins each time the counter reaches the target of the quest's current
// tier; after five tiers a quest shows "Max Reward". Targets and rewards are scene data, one array
// per quest, entry t for tier t (each at least five entries). The counters are written elsewhere
// (upgrades, wins, purchases, ads, lives, the menu's status); the developer buttons raise them.
//
// Scene fields per quest n = 1 .. 10: gemTextQuestn, coinTextQuestn (reward texts; the gem text's
// parent is the quest's reward display), RewardGemQuestn, RewardCoinQuestn, countQuestn (int
// arrays), Questn Level ("Quest1Level": the tier), processTextn, progressFilln, maxQuestn.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class MissionControl : public ry::Component {
public:
    static constexpr int kQuestCount = 10;
    static constexpr int kTierCount = 5;
    // What each developer button adds to its quest's counter.
    static constexpr std::array<int, kQuestCount> kHackAmounts = {1, 6, 1, 1, 1, 10, 5, 20, 500, 50};

    static MissionControl* Instance() { return s_Instance.Get(); }

    // One quest's fields (quest n is quests[n - 1]).
    struct Quest {
        ry::Ref<ry::Text> gemText;
        ry::Ref<ry::Text> coinText;
        std::vector<int> RewardGem;
        std::vector<int> RewardCoin;
        std::vector<int> count;  // the counter target of each tier
        int Level = 0;           // the current tier (0 .. 5)
        ry::Ref<ry::Text> processText;
        ry::Ref<ry::Image> progressFill;
        float maxQuest = 0.0f;  // the current target
    };
    std::array<Quest, kQuestCount> quests;

    MissionControl();

    template <class F>
    void Fields(F& f);

    // Refreshes all ten quests from the saved progress.
    void CheckQuest();
    // Claims the current tier's reward of quest n (1 .. 10) when its counter has reached the target.
    void GetReward(int n);
    // Developer button: raises quest n's counter by its amount, then refreshes.
    void HackMission(int n);
    // The older refresh of the reward texts (nothing in the game calls it).
    void CheckStatus();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "MissionControl"; }

    // Bound to the buttons by name.
    template <int N>
    void btnGetRewardQuest() {
        GetReward(N);
    }
    template <int N>
    void HackMissionN() {
        HackMission(N);
    }

private:
    template <int... N>
    void ListInvocables(std::integer_sequence<int, N...>);

    static inline ry::Ref<MissionControl> s_Instance;
};

namespace mission_fields {
// Field names of quest n at index n - 1.
extern const char* const kGemText[MissionControl::kQuestCount];
extern const char* const kCoinText[MissionControl::kQuestCount];
extern const char* const kRewardGem[MissionControl::kQuestCount];
extern const char* const kRewardCoin[MissionControl::kQuestCount];
extern const char* const kCount[MissionControl::kQuestCount];
extern const char* const kLevel[MissionControl::kQuestCount];
extern const char* const kProcessText[MissionControl::kQuestCount];
extern const char* const kProgressFill[MissionControl::kQuestCount];
extern const char* const kMaxQuest[MissionControl::kQuestCount];
}  // namespace mission_fields

template <class F>
void MissionControl::Fields(F& f) {
    using namespace mission_fields;
    for (int i = 0; i < kQuestCount; ++i) {
        Quest& q = quests[static_cast<size_t>(i)];
        f(kGemText[i], q.gemText);
        f(kCoinText[i], q.coinText);
        f(kRewardGem[i], q.RewardGem);
        f(kRewardCoin[i], q.RewardCoin);
        f(kCount[i], q.count);
        f(kLevel[i], q.Level);
        f(kProcessText[i], q.processText);
        f(kProgressFill[i], q.progressFill);
        f(kMaxQuest[i], q.maxQuest);
    }
}

}  // namespace game
