/*
 * Ties each camera component class to the name the content loader knows it by.
 */
#include "game/camera/RegisterCameraComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/camera/AudioListenerBehaviour.h"
#include "game/camera/CameraBehaviour.h"
#include "game/camera/CameraOffsetBehaviour.h"
#include "game/camera/CameraTargetAttributes.h"

namespace game {

void RegisterCameraComponents() {
    // Each string equals what the class's TypeName() returns; keep the two alike when renaming.
    ry::ComponentRegistry::Register<CameraBehaviour>("CameraBehaviour");
    ry::ComponentRegistry::Register<CameraOffsetBehaviour>("CameraOffsetBehaviour");
    ry::ComponentRegistry::Register<CameraTargetAttributes>("CameraTargetAttributes");
    ry::ComponentRegistry::Register<AudioListenerBehaviour>("AudioListenerBehaviour");
}

}  // namespace game
