// Registers the progression components (currencies, lives, quests, the menu, store and ads) with
// the content loader.
#pragma once

namespace game {

void RegisterProgressComponents();

}  // namespace game
