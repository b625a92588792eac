#include "game/level/LevelProgress.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/level/GlobalValue.h"

namespace game {

int LevelProgress::ReachedLevel(int world) {
    return ry::Prefs::GetInt(std::to_string(world), 1);
}

bool LevelProgress::UnlockNextLevel(bool withQuests) {
    const int reached = ReachedLevel(GlobalValue::worldPlaying);
    if (reached != GlobalValue::levelPlaying)
        return false;
    if (withQuests) {
        ry::Prefs::SetInt("CheckQuest2", reached);
        ry::Prefs::SetInt("CheckQuest6", reached * 3);
    }
    ry::Prefs::SetInt(std::to_string(GlobalValue::worldPlaying), reached + 1);
    ry::Log::Info("Unlock new level");
    return true;
}

void LevelProgress::SetMenuOpen() {
    ry::Prefs::SetInt("Menu", 1);
}

}  // namespace game
