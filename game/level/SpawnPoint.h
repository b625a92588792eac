// SpawnPoint: a marker placed in a level, where a character appears. It keeps its own transform
// (taken when it is created) and switches its own component off on its first frame: it has no
// behaviour of its own. SpawnPointEnemy and SpawnPointPlayer derive from it.
#pragma once

#include "engine/core/Component.h"

namespace ry {
class AnimationClip;
class Transform;
}  // namespace ry

namespace game {

class SpawnPoint : public ry::Component {
public:
    const ry::AnimationClip* SpawnAnimation = nullptr;  // played by the enemy when it appears; may be absent

    template <class F>
    void Fields(F& f) {
        f("SpawnAnimation", SpawnAnimation);
    }

    // The marker's own transform (where characters appear and which way they face).
    ry::Transform* GetSpawnTransform() const { return m_Transform; }

    void OnCreate() override;
    void OnStart() override;
    const char* TypeName() const override { return "SpawnPoint"; }

private:
    ry::Transform* m_Transform = nullptr;
};

}  // namespace game
