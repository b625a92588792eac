// Registers the saved-progress components (currency managers) with the content loader.
#pragma once

namespace game {

void RegisterProgressComponents();

}  // namespace game
