/*
 * Eases a height towards the table entry for the current HeightType each frame, and holds the
 * present height when the table has no such entry.
 */
#include "game/camera/CameraTargetAttributes.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

float CameraTargetAttributes::HeightFor(E_HeightType type) {
    const int index = static_cast<int>(type);
    if (index >= 0 && index < static_cast<int>(HeightOffset.size()))
        return HeightOffset[static_cast<size_t>(index)];
    // OnUpdate asks every frame, so the error is logged once per component.
    if (!m_BadTableLogged) {
        m_BadTableLogged = true;
        ry::Log::Error("CAMERA: '" + GetTransform().Path() + "' HeightOffset has no height for type " +
                       std::to_string(index));
    }
    return CurrentHeightOffset;
}

void CameraTargetAttributes::OnStart() {
    CurrentHeightOffset = HeightFor(E_HeightType::E_CALM);
}

void CameraTargetAttributes::OnUpdate() {
    // Going from 11 to 9 at speed 1 takes 2 seconds, without overshooting.
    CurrentHeightOffset =
        ry::Math::MoveTowards(CurrentHeightOffset, HeightFor(HeightType), HieghtSpeed * ry::Time::DeltaTime());
}

void CameraTargetAttributes::ReSpawn(const ry::Transform& /*spawnTransform*/) {
    HeightType = E_HeightType::E_CALM;
    CurrentHeightOffset = HeightFor(E_HeightType::E_CALM);
}

}  // namespace game
