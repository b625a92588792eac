// CacheData: one pre-made copy of a combat effect, as a pool and its users see it: the copy's scene
// object and its position and rotation node. It is a small value; its handles read as empty once the
// copy has been destroyed (for example with the attacker a whirl effect was parented to), so a
// caller holding one can always test it.
#pragma once

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace ry {
class ParticleSystem;
}  // namespace ry

namespace game {

class CacheData {
public:
    static constexpr int kMaxParticleSystems = 4;  // systems of one copy watched for the end of its play

    ry::Ref<ry::GameObject> SceneObject;  // the copy
    ry::Ref<ry::Transform> Placement;     // the copy's transform

    bool IsEmpty() const { return SceneObject.IsEmpty(); }
    bool operator==(const CacheData& other) const { return SceneObject == other.SceneObject; }

    // ---- kept by the pool ----
    // The copy's particle systems (the first kMaxParticleSystems), found when the copy is made.
    std::array<ry::Ref<ry::ParticleSystem>, kMaxParticleSystems> Particles{};
    float ReturnBy = 0.0f;  // level time by which a copy handed out by Play goes back at the latest
};

}  // namespace game
