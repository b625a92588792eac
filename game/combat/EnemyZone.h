// EnemyZone: the part of a spawn zone that the fight sees: the enemies it has released and not yet
// seen dead (EnemiesAlive, in release order), and whether it still waits for the hero to come in.
// The hero's targeting and strikes, and the bot, look at a zone only through this face; the
// level's SpawnZone is one (its rounds, barriers and release live with the level).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Agent;

class EnemyZone : public ry::Component {
public:
    std::vector<ry::Ref<Agent>> EnemiesAlive;  // released here and not yet seen dead, in release order

    // True until the hero has walked in and the zone has begun its fight.
    virtual bool WaitsForHero() const = 0;
};

}  // namespace game
