// LevelProgress: what winning a level writes to the saved progress, in one place: the unlock rule
// (the world's highest unlocked level moves on when the newest level is won), the two quest
// counters the winning zone updates, and the "Menu" flag that opens the menu on its main panel.
#pragma once

namespace game {

class LevelProgress {
public:
    // The highest unlocked level of a world (key: the world number in decimal), default 1.
    static int ReachedLevel(int world);
    // The unlock rule for GlobalValue's world and level: when the level played is the world's
    // newest, the next one is unlocked, "Unlock new level" is logged and true returned; an older
    // level changes nothing. With quests, a first win also sets "CheckQuest2" to the level and
    // "CheckQuest6" to three times the level.
    static bool UnlockNextLevel(bool withQuests);
    // "Menu" = 1: the menu scene opens on its main panel.
    static void SetMenuOpen();
};

}  // namespace game
