/*
 * Maps progress values to preference keys and carries their reads and writes to the store. A
 * caller first gets a key, either a constant or one built from a one-based index, then passes it
 * to a getter or setter. The key carries its default, so an absent entry needs no separate check.
 * Balances have a stricter getter that also checks the range. Delivery marks share the same store
 * under prefixed names.
 */
#include "game/progress/SavedProgress.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace game {
namespace {

constexpr const char* kSkillKeys[SavedProgress::kSkillCount] = {"RyvaneSkill1Level", "RyvaneSkill2Level",
                                                                "RyvaneSkill3Level", "RyvaneSkill4Level",
                                                                "RyvaneSkill5Level", "RyvaneSkill6Level"};
constexpr const char* kCheckQuestKeys[SavedProgress::kQuestCount] = {
    "CheckQuest1", "CheckQuest2", "CheckQuest3", "CheckQuest4", "CheckQuest5",
    "CheckQuest6", "CheckQuest7", "CheckQuest8", "CheckQuest9", "CheckQuest10"};
constexpr const char* kQuestLevelKeys[SavedProgress::kQuestCount] = {
    "Quest1Level", "Quest2Level", "Quest3Level", "Quest4Level", "Quest5Level",
    "Quest6Level", "Quest7Level", "Quest8Level", "Quest9Level", "Quest10Level"};
// Differs from kQuestLevelKeys only by the prefix: for quest 3, "Quest3Level" holds the claimed
// tiers and "RyvaneQuest3Level" the current target. Mixing the two up would silently read the
// wrong number.
constexpr const char* kQuestTargetKeys[SavedProgress::kQuestCount] = {
    "RyvaneQuest1Level", "RyvaneQuest2Level", "RyvaneQuest3Level", "RyvaneQuest4Level", "RyvaneQuest5Level",
    "RyvaneQuest6Level", "RyvaneQuest7Level", "RyvaneQuest8Level", "RyvaneQuest9Level", "RyvaneQuest10Level"};
constexpr const char* kWorldKeys[SavedProgress::kWorldCount] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};

// An index outside its table is a programming error; the key it gets reads its default and is
// never written (an empty name).
const char* FromTable(const char* const* table, int count, int n, const char* what) {
    // Indexes count from 1, so quest 7 reads slot 6, while 0 and 11 are both refused.
    if (n < 1 || n > count) {
        ry::Log::Error(std::string("SavedProgress: no ") + what + " " + std::to_string(n) + " (1.." +
                       std::to_string(count) + ")");
        return "";
    }
    return table[n - 1];
}

constexpr const char* kDeliveredPrefix = "Delivered:";

}  // namespace

IntKey SavedProgress::SkillLevel(int n) {
    return {FromTable(kSkillKeys, kSkillCount, n, "skill"), 0};
}

IntKey SavedProgress::CheckQuest(int n) {
    return {FromTable(kCheckQuestKeys, kQuestCount, n, "quest"), 0};
}

IntKey SavedProgress::QuestLevel(int n) {
    return {FromTable(kQuestLevelKeys, kQuestCount, n, "quest"), 0};
}

IntKey SavedProgress::QuestTarget(int n, int defaultTarget) {
    return {FromTable(kQuestTargetKeys, kQuestCount, n, "quest"), defaultTarget};
}

// The default of 1 also covers a bad index: WorldLevel(10) logs an error, gets the empty name, and
// GetInt then answers 1.
IntKey SavedProgress::WorldLevel(int world) {
    return {FromTable(kWorldKeys, kWorldCount, world, "world"), 1};
}

// Both ends of the range are accepted. With a starting balance of 100, a saved -5 reads as 100.
// The store is not corrected here, so the error is logged on each read until a valid balance is
// written. The default itself is returned unchecked.
int SavedProgress::GetBalance(IntKey key) {
    const int value = GetInt(key);
    if (value < 0 || value > kMaxBalance) {
        ry::Log::Error(std::string("SavedProgress: the saved ") + key.name + " (" + std::to_string(value) +
                       ") is outside 0.." + std::to_string(kMaxBalance) + "; refused, the balance starts at " +
                       std::to_string(key.defaultValue));
        return key.defaultValue;
    }
    return value;
}

int SavedProgress::GetInt(IntKey key) {
    if (!*key.name)
        return key.defaultValue;
    return ry::Prefs::GetInt(key.name, key.defaultValue);
}

// Dropping the write for an empty name keeps different bad indexes from sharing one stored entry.
void SavedProgress::SetInt(IntKey key, int value) {
    if (*key.name)
        ry::Prefs::SetInt(key.name, value);
}

float SavedProgress::GetFloat(FloatKey key) {
    return ry::Prefs::GetFloat(key.name, key.defaultValue);
}

void SavedProgress::SetFloat(FloatKey key, float value) {
    ry::Prefs::SetFloat(key.name, value);
}

std::string SavedProgress::GetString(StringKey key) {
    return ry::Prefs::GetString(key.name, key.defaultValue);
}

void SavedProgress::SetString(StringKey key, std::string_view value) {
    ry::Prefs::SetString(key.name, value);
}

bool SavedProgress::Has(const char* keyName) {
    return *keyName && ry::Prefs::HasKey(keyName);
}

bool SavedProgress::Save() {
    return ry::Prefs::Save();
}

// The prefix keeps an identifier from colliding with an ordinary key: "Menu" is looked up as
// "Delivered:Menu".
bool SavedProgress::Delivered(std::string_view deliveryId) {
    return ry::Prefs::GetInt(std::string(kDeliveredPrefix).append(deliveryId), 0) != 0;
}

// Only sets the mark. Call Save() afterwards, before the delivery is reported, to make the mark
// and the credited goods durable together.
void SavedProgress::MarkDelivered(std::string_view deliveryId) {
    ry::Prefs::SetInt(std::string(kDeliveredPrefix).append(deliveryId), 1);
}

}  // namespace game
