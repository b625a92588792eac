/*
 * Applies a win to the saved progress, taking the level played from GlobalValue.
 */
#include "game/level/LevelProgress.h"

#include "engine/core/Log.h"
#include "game/level/GlobalValue.h"
#include "game/progress/SavedProgress.h"

namespace game {

int LevelProgress::ReachedLevel(int world) {
    return SavedProgress::GetInt(SavedProgress::WorldLevel(world));
}

bool LevelProgress::UnlockNextLevel(bool withQuests) {
    const int reached = ReachedLevel(GlobalValue::worldPlaying);
    // With 3 reached, winning level 3 stores 4, while replaying level 2 returns false and writes
    // nothing.
    if (reached != GlobalValue::levelPlaying)
        return false;
    if (withQuests) {
        SavedProgress::SetInt(SavedProgress::CheckQuest(2), reached);
        // Both counters use the value from before the unlock: level 3 gives 3 and 9.
        SavedProgress::SetInt(SavedProgress::CheckQuest(6), reached * 3);
    }
    SavedProgress::SetInt(SavedProgress::WorldLevel(GlobalValue::worldPlaying), reached + 1);
    ry::Log::Info("Unlock new level");
    return true;
}

void LevelProgress::SetMenuOpen() {
    SavedProgress::SetInt(SavedProgress::Menu, 1);
}

}  // namespace game
