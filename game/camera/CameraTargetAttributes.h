// CameraTargetAttributes: on the hero; camera heights for calm play and for enemies far or near,
// with a smoothed current height, and look-ahead settings. Nothing in the game switches HeightType
// yet; the values are there for camera triggers and designers.
#pragma once

#include <vector>

#include "engine/content/Enum.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace ry {
class Transform;
}  // namespace ry

namespace game {

class CameraTargetAttributes : public ry::Component {
public:
    enum class E_HeightType { E_CALM = 0, E_ENEMIES_ARE_FAR = 1, E_ENEMIES_ARE_NEAR = 2 };

    std::vector<float> HeightOffset{11.0f, 9.0f, 7.0f};  // by HeightType
    E_HeightType HeightType = E_HeightType::E_CALM;
    float DistanceModifier = 1.0f;
    float VelocityLookAhead = 0.15f;
    ry::Vector2 MaxLookAhead{3.0f, 3.0f};
    float HieghtSpeed = 1.0f;  // units per second
    float CurrentHeightOffset = 0.0f;

    template <class F>
    void Fields(F& f) {
        f("HeightOffset", HeightOffset);
        f("HeightType", HeightType);
        f("DistanceModifier", DistanceModifier);
        f("VelocityLookAhead", VelocityLookAhead);
        f("MaxLookAhead", MaxLookAhead);
        f("HieghtSpeed", HieghtSpeed);
    }

    // Back to calm, at the calm height at once.
    void ReSpawn(const ry::Transform& spawnTransform);

    void OnStart() override;
    void OnUpdate() override;
    const char* TypeName() const override { return "CameraTargetAttributes"; }

private:
    float HeightFor(E_HeightType type);
    bool m_BadTableLogged = false;
};

}  // namespace game

RY_ENUM_NAMES(game::CameraTargetAttributes::E_HeightType,
              {game::CameraTargetAttributes::E_HeightType::E_CALM, "E_CALM"},
              {game::CameraTargetAttributes::E_HeightType::E_ENEMIES_ARE_FAR, "E_ENEMIES_ARE_FAR"},
              {game::CameraTargetAttributes::E_HeightType::E_ENEMIES_ARE_NEAR, "E_ENEMIES_ARE_NEAR"});
