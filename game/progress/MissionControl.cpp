/*
 * Keeps ten quests in step with the saved progress. CheckQuest reloads each quest's tier and
 * counter, works out the target and redraws text, rewards and bar. GetReward pays the current tier
 * and moves to the next, HackMission raises a counter, and both save their change before calling
 * CheckQuest to show it. GetReward relies on the tier cached in quests, so a CheckQuest must come
 * first; OnStart makes sure of one.
 */
#include "game/progress/MissionControl.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/CoinManager.h"
#include "game/progress/GemManager.h"
#include "game/progress/SavedProgress.h"

namespace game {

namespace mission_fields {
// Builds the ten names by joining adjacent string literals, so prefix and suffix must be literals,
// if only "". RY_QUEST_NAMES("Quest", "Level") gives "Quest1Level" to "Quest10Level". The list is
// written out by hand: raising kQuestCount without extending it leaves null names at the end.
#define RY_QUEST_NAMES(prefix, suffix)                                                                     \
    {                                                                                                      \
        prefix "1" suffix, prefix "2" suffix, prefix "3" suffix, prefix "4" suffix, prefix "5" suffix,     \
            prefix "6" suffix, prefix "7" suffix, prefix "8" suffix, prefix "9" suffix, prefix "10" suffix \
    }
const char* const kGemText[MissionControl::kQuestCount] = RY_QUEST_NAMES("gemTextQuest", "");
const char* const kCoinText[MissionControl::kQuestCount] = RY_QUEST_NAMES("coinTextQuest", "");
const char* const kRewardGem[MissionControl::kQuestCount] = RY_QUEST_NAMES("RewardGemQuest", "");
const char* const kRewardCoin[MissionControl::kQuestCount] = RY_QUEST_NAMES("RewardCoinQuest", "");
const char* const kCount[MissionControl::kQuestCount] = RY_QUEST_NAMES("countQuest", "");
const char* const kLevel[MissionControl::kQuestCount] = RY_QUEST_NAMES("Quest", "Level");
const char* const kProcessText[MissionControl::kQuestCount] = RY_QUEST_NAMES("processText", "");
const char* const kProgressFill[MissionControl::kQuestCount] = RY_QUEST_NAMES("progressFill", "");
const char* const kMaxQuest[MissionControl::kQuestCount] = RY_QUEST_NAMES("maxQuest", "");
// This and kHack name the buttons; only ListInvocables uses them, so the header does not declare
// them.
const char* const kClaim[MissionControl::kQuestCount] = RY_QUEST_NAMES("btnGetRewardQuest", "");
const char* const kHack[MissionControl::kQuestCount] = RY_QUEST_NAMES("HackMission", "");
#undef RY_QUEST_NAMES
}  // namespace mission_fields

namespace {

// Entry t of a designer array; 0 past its end (a short array is a content fault, reported once
// when the panel starts).
int Entry(const std::vector<int>& values, int t) {
    // A negative tier reads 0 as well.
    if (t < 0 || static_cast<size_t>(t) >= values.size())
        return 0;
    return values[static_cast<size_t>(t)];
}

void SetText(const ry::Ref<ry::Text>& text, const std::string& value) {
    if (ry::Text* t = text.Get())
        t->SetText(value);
}

void ShowRewardDisplay(const MissionControl::Quest& q, bool on) {
    if (ry::Text* gem = q.gemText.Get())
        if (ry::Transform* parent = gem->GetTransform().Parent())
            parent->GetGameObject().SetActive(on);
}

}  // namespace

// Binds two buttons per quest. With N = 0, "btnGetRewardQuest1" calls GetReward(1) and
// "HackMission1" calls HackMission(1).
template <int... N>
void MissionControl::ListInvocables(std::integer_sequence<int, N...>) {
    (Invocable(mission_fields::kClaim[N], &MissionControl::btnGetRewardQuest<N + 1>), ...);
    (Invocable(mission_fields::kHack[N], &MissionControl::HackMissionN<N + 1>), ...);
}

MissionControl::MissionControl() {
    ListInvocables(std::make_integer_sequence<int, kQuestCount>{});
    Invocable("CheckQuest", &MissionControl::CheckQuest);
    Invocable("CheckStatus", &MissionControl::CheckStatus);
}

void MissionControl::OnCreate() {
    // Set at creation (not only on the first frame), so the menu's first refresh reaches the
    // quests whichever of the two starts first.
    s_Instance = ry::Ref<MissionControl>(this);
    // Checks the three arrays of every quest and logs one error for each short one. The pairs hold
    // pointers, so no array is copied. Entries past the fifth are accepted but not used, since
    // tiers stop at kTierCount.
    for (int i = 0; i < kQuestCount; ++i) {
        const Quest& q = quests[static_cast<size_t>(i)];
        for (const auto& [values, name] :
             {std::pair{&q.count, mission_fields::kCount[i]}, std::pair{&q.RewardGem, mission_fields::kRewardGem[i]},
              std::pair{&q.RewardCoin, mission_fields::kRewardCoin[i]}})
            if (values->size() < static_cast<size_t>(kTierCount))
                ry::Log::Error(GetGameObject().Name() + ": MissionControl." + name + " has " +
                               std::to_string(values->size()) + " entries; quests need one per tier (" +
                               std::to_string(kTierCount) + "), the missing ones read 0");
    }
}

void MissionControl::OnStart() {
    // The menu's CheckStatus may have run this refresh already; a repeat is harmless, as it
    // changes no counter or tier.
    CheckQuest();
    s_Instance = ry::Ref<MissionControl>(this);
}

void MissionControl::OnDestroy() {
    // A newer instance that has already registered itself is kept.
    if (s_Instance.Get() == this)
        s_Instance = ry::Ref<MissionControl>();
}

void MissionControl::CheckQuest() {
    // Saved progress decides the tier: whatever the Level field held from the scene or an earlier
    // refresh is replaced.
    for (int i = 0; i < kQuestCount; ++i)
        quests[static_cast<size_t>(i)].Level = SavedProgress::GetInt(SavedProgress::QuestLevel(i + 1));
    for (int i = 0; i < kQuestCount; ++i) {
        Quest& q = quests[static_cast<size_t>(i)];
        const int n = i + 1;
        const int t = q.Level;
        const int c = SavedProgress::GetInt(SavedProgress::CheckQuest(n));
        int target = 0;
        // After the fifth claim t is 5, one past the last entry, so the finished quest keeps the
        // target of tier 4 for its bar.
        if (t >= kTierCount) {
            ShowRewardDisplay(q, false);
            SetText(q.processText, "Max Reward");
            target = SavedProgress::GetInt(SavedProgress::QuestTarget(n, Entry(q.count, t - 1)));
        } else {
            // Stores the target of the current tier before it is read for display, so the target
            // moves on when a claim raises the tier.
            SavedProgress::SetInt(SavedProgress::QuestTarget(n, 0), Entry(q.count, t));
            target = SavedProgress::GetInt(SavedProgress::QuestTarget(n, Entry(q.count, t)));
            SetText(q.processText, std::to_string(c) + "/" + std::to_string(target));
            SetText(q.gemText, std::to_string(Entry(q.RewardGem, t)));
            SetText(q.coinText, std::to_string(Entry(q.RewardCoin, t)));
        }
        // The bar gets counter / target: 3 of 10 gives 0.3. A counter past its target is passed on
        // as it is, so 12 of 10 gives 1.2.
        q.maxQuest = static_cast<float>(target);
        // A target of 0 (or less) is reached at once: the bar shows full.
        if (ry::Image* fill = q.progressFill.Get())
            fill->SetFillAmount(target > 0 ? static_cast<float>(c) / static_cast<float>(target) : 1.0f);
    }
}

// Pays one tier per call and leaves the counter alone, so targets are running totals. With targets
// of 3 and 10, a counter of 4 pays the first tier and the next one starts at "4/10". A counter
// that has passed several targets needs one claim for each.
void MissionControl::GetReward(int n) {
    if (n < 1 || n > kQuestCount)
        return;
    Quest& q = quests[static_cast<size_t>(n - 1)];
    const int t = q.Level;
    // The panel offers no claim past the last tier; a claim that arrives anyway pays nothing
    // (there is no sixth target to compare with).
    if (t >= kTierCount || t < 0)
        return;
    const int target = SavedProgress::GetInt(SavedProgress::QuestTarget(n, Entry(q.count, t)));
    if (SavedProgress::GetInt(SavedProgress::CheckQuest(n)) < target)
        return;
    // Both rewards are read with t, the tier before the step up.
    if (GemManager* gems = GemManager::Instance())
        gems->AddGems(Entry(q.RewardGem, t));
    if (CoinManager* coins = CoinManager::Instance())
        coins->AddCoins(Entry(q.RewardCoin, t));
    q.Level = t + 1;
    // Must be saved before CheckQuest, which reloads Level; otherwise the quest would fall back to
    // the tier just paid and could be claimed again.
    SavedProgress::SetInt(SavedProgress::QuestLevel(n), q.Level);
    CheckQuest();
}

// Adds to the saved counter but claims nothing: quest 7 at 4 goes to 9, as kHackAmounts[6] is 5.
// For quests 8 and 9 the raise lasts only until the menu's next CheckStatus, which writes the gem
// and coin balances over it.
void MissionControl::HackMission(int n) {
    if (n < 1 || n > kQuestCount)
        return;
    const IntKey counter = SavedProgress::CheckQuest(n);
    SavedProgress::SetInt(counter, SavedProgress::GetInt(counter) + kHackAmounts[static_cast<size_t>(n - 1)]);
    CheckQuest();
}

void MissionControl::CheckStatus() {
    for (int i = 0; i < kQuestCount; ++i) {
        Quest& q = quests[static_cast<size_t>(i)];
        const int n = i + 1;
        q.Level = SavedProgress::GetInt(SavedProgress::QuestTarget(n, 0));
        const int last = n == 4 ? 3 : 4;
        if (q.Level > last) {
            ShowRewardDisplay(q, false);
        } else {
            ShowRewardDisplay(q, true);
            SetText(q.gemText, std::to_string(Entry(q.RewardGem, q.Level)));
            SetText(q.coinText, std::to_string(Entry(q.RewardCoin, q.Level)));
        }
    }
}

}  // namespace game
