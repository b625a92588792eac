// PlayerTrainingGround: turns a spawn zone into a training ground for scenes without level flow
// (the sandbox, tests). On its first frame it makes Zone the hero's current spawn zone, with the
// agents already standing in Targets as its living enemies (the zone is then in progress, as if it
// had released them), and GameZone the hero's current game zone, whose breakables strikes break.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ry {
class GameObject;
}

namespace game {

class Agent;
class SpawnZone;

class PlayerTrainingGround : public ry::Component {
public:
    ry::Ref<SpawnZone> Zone;
    std::vector<ry::Ref<Agent>> Targets;
    ry::Ref<ry::GameObject> GameZone;  // may be absent

    template <class F>
    void Fields(F& f) {
        f("Zone", Zone);
        f("Targets", Targets);
        f("GameZone", GameZone);
    }

    // Room in the zone's list of the living for the targets, made with the scene.
    void OnSceneLoaded() override;
    void OnStart() override;
    const char* TypeName() const override { return "PlayerTrainingGround"; }
};

}  // namespace game
