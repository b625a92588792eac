// SavedProgress: the one owner of the saved progress. Every preferences key the game remembers
// between runs is named here with its default, and every read and write of them goes through
// here; no other file spells a key.
//
//   SavedProgress::GetInt(SavedProgress::Lifes)          lives left (default 0)
//   SavedProgress::SetInt(SavedProgress::CheckQuest(7), n)
//   SavedProgress::GetInt(SavedProgress::Coins(initialCoins))
//
// Keys whose default comes from scene data (the starting balances, a quest tier's target) take
// that default as an argument. Indexed keys (skills 1..6, quests 1..10, worlds 1..9) come from
// fixed tables: reading one allocates nothing.
//
// Writes go to the store at once and reach the disk with the store's frame commit; Save() makes
// them durable now (lives after each change, and a purchase or a reward before it is reported).
// Delivered()/MarkDelivered() remember the identifiers of paid deliveries (store purchases and ad
// rewards), so a delivery that arrives twice is credited once.
#pragma once

#include <string>
#include <string_view>

namespace game {

struct IntKey {
    const char* name = "";
    int defaultValue = 0;
};
struct FloatKey {
    const char* name = "";
    float defaultValue = 0.0f;
};
struct StringKey {
    const char* name = "";
    const char* defaultValue = "";
};

class SavedProgress {
public:
    // First run and menu.
    static constexpr IntKey IsFirsttime{"IsFirsttime", 0};    // 1 once the first-run dialog was accepted
    static constexpr IntKey Menu{"Menu", 0};                  // 1: open "MainMenu" on its main panel
    static constexpr IntKey WorldReached{"WorldReached", 1};  // highest unlocked world

    // Upgrades (first run writes 4, 3, 2).
    static constexpr IntKey RyvaneDamageLevel{"RyvaneDamageLevel", 0};
    static constexpr IntKey RyvaneHeathLevel{"RyvaneHeathLevel", 0};
    static constexpr IntKey RyvaneCriticalLevel{"RyvaneCriticalLevel", 0};
    static constexpr IntKey CheckUpgradeSkill{"CheckUpgradeSkill", 0};  // skill upgrades bought in total

    // Lives.
    static constexpr IntKey Lifes{"Lifes", 0};                       // first run writes 5
    static constexpr FloatKey RestLifeTimer{"RestLifeTimer", 0.0f};  // seconds until the next life
    static constexpr StringKey DateOfExit{"DateOfExit", ""};         // when the game was last left (Clock::ToText)

    // The player's settings (the settings panel).
    static constexpr FloatKey MusicVolume{"MusicVolume", 0.8f};      // 0 .. 1, by tenths
    static constexpr FloatKey EffectsVolume{"EffectsVolume", 1.0f};  // 0 .. 1, by tenths
    static constexpr IntKey Fullscreen{"Fullscreen", 0};
    static constexpr IntKey Vsync{"Vsync", 1};

    // Starting values written by the first-run screen.
    static constexpr int kFirstRunDamageLevel = 4;
    static constexpr int kFirstRunHealthLevel = 3;
    static constexpr int kFirstRunCriticalLevel = 2;
    static constexpr int kFirstRunLifes = 5;

    static constexpr int kSkillCount = 6;
    static constexpr int kQuestCount = 10;
    static constexpr int kWorldCount = 9;

    // Balances; the default is the manager's designer-set starting balance.
    static IntKey Coins(int initialCoins) { return {"RYVANE_COINS", initialCoins}; }
    // The sane range of a balance. A saved balance outside it is refused (logged) and reads as the
    // key's default; a gain stops at its top (BalanceAfter in Balance.h), so it never wraps.
    static constexpr int kMaxBalance = 999999999;
    static int GetBalance(IntKey key);
    static IntKey Gems(int initialGems) { return {"RYVANE_GEMS", initialGems}; }
    // "RyvaneSkill1Level" ... "RyvaneSkill6Level", n = 1 .. 6.
    static IntKey SkillLevel(int n);
    // "CheckQuest1" ... "CheckQuest10": quest n's counter.
    static IntKey CheckQuest(int n);
    // "Quest1Level" ... "Quest10Level": reward tiers claimed in quest n (0 .. 5).
    static IntKey QuestLevel(int n);
    // "RyvaneQuest1Level" ... "RyvaneQuest10Level": target of quest n's current tier; the default
    // is that tier's target from the mission data.
    static IntKey QuestTarget(int n, int defaultTarget);
    // "1", "2", ...: highest unlocked level of world w (default 1), w = 1 .. 9.
    static IntKey WorldLevel(int world);

    static int GetInt(IntKey key);
    static void SetInt(IntKey key, int value);
    static float GetFloat(FloatKey key);
    static void SetFloat(FloatKey key, float value);
    static std::string GetString(StringKey key);
    static void SetString(StringKey key, std::string_view value);
    static bool Has(const char* keyName);

    // Commits every change now and makes it durable; false (logged by the store) when the disk
    // refused it.
    static bool Save();

    // Paid deliveries already credited, by their identifier.
    static bool Delivered(std::string_view deliveryId);
    static void MarkDelivered(std::string_view deliveryId);
};

}  // namespace game
