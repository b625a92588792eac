/*
 * Exposes the unlock rule under a callable name, leaving the quest counters alone.
 */
#include "game/level/CheckNextLv.h"

#include "game/level/LevelProgress.h"

namespace game {

CheckNextLv::CheckNextLv() {
    Invocable("Finish", &CheckNextLv::Finish);
}

void CheckNextLv::Finish() {
    LevelProgress::UnlockNextLevel(false);
}

}  // namespace game
