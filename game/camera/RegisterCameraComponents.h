// Registers the game camera's components with the content loader ("CameraBehaviour",
// "CameraOffsetBehaviour", "CameraTargetAttributes", "AudioListenerBehaviour").
#pragma once

namespace game {

void RegisterCameraComponents();

}  // namespace game
