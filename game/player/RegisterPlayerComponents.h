// Registers the hero's components with the content loader ("Player", "PlayerSensorEyes",
// "playerController", "PlayerTrainingGround").
#pragma once

namespace game {

void RegisterPlayerComponents();

}  // namespace game
