// Registers the on-screen combat feedback with the content loader: the effect pools
// ("CombatEffectsManager"), the blood overlay's fade ("BloodFadeOut") and the fighting HUD
// ("MainPanelCtrl").
#pragma once

namespace game {

void RegisterEffectsComponents();

}  // namespace game
