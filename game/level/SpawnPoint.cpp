/*
 * Stores the marker's transform at creation and disables the component at start.
 */
#include "game/level/SpawnPoint.h"

#include "engine/core/GameObject.h"

namespace game {

void SpawnPoint::OnCreate() {
    m_Transform = &GetTransform();
}

void SpawnPoint::OnStart() {
    SetEnabled(false);
}

}  // namespace game
